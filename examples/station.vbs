' A test-station script. `./dev demo` runs it against the real DLL, a stand-in host and a simulated phone.
'
' station.Expect tells that phone which request must come next ("resource, message id | payload") and what to answer
' ("message id | payload"). On a real station those lines go, and the test host creates the features.
Option Explicit

Dim station, wrongSteps
Set station = CreateObject("QeSimulator.Station")
wrongSteps = 0

' Every error is examined by the step after it.
On Error Resume Next

WScript.Echo "LedControl"
Dim led
Set led = station.Create("LedControl", "ILedControl2")
led.Intensity = 50
station.Expect "3A 05 | 01 01 00 00 00 02 03 04 32 00 05 04 02 00", "06 | 00 00"
led.SetLedState 0, 0
Done "switch LED 0 at intensity 50"
station.Expect "3A 08 | 00 00", "09 | 01 2C"
Check "luminance", led.ReadLuminance(), 300
station.Expect "3A 05 | 02 02 00 00 00 00", "06 | 03 00"
led.SetLedState 1, 1
Refused "switch LED 1, which this phone refuses", &H84161808

WScript.Echo "LedTests"
Dim ledTests, ledValues
Set ledTests = station.Create("LedTests", "ILedTests")
Set ledValues = ledTests.CreateLedTestValues()
ledValues.LedCurrentType = 1
ledValues.LedCurrent(0) = 20
station.Expect "3A 39 | 01 01 00 00 00 01 22 0C 14 00 00 00 00 00 00 00 00 00", _
    "39 | 01 00 00 00 00 00 23 00 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 " & _
    "00 0A 00 0B 00 0C 00 0D 00 0E 00 0F 00 10 00 11 00 12 0F A0 13 88 13 89 13 8A 00 00"
ledTests.LedTest 1, ledValues
Done "run LED test 1 at 20 for LED 0"
Check "supply voltage", station.Query(ledValues, "ILedTestResultValues").SupplyVoltage, 4000
ledValues.LedCurrent(9) = 20
Refused "a current for LED 9, which the phone lacks", &H84167600

If wrongSteps > 0 Then
    WScript.Echo wrongSteps & " steps went wrong."
    WScript.Quit 1
End If
WScript.Echo "All steps went as expected."

Sub Done(what)
    Check what, "done", "done"
End Sub

Sub Check(what, actual, expected)
    If Err.Number <> 0 Then
        Report what, ErrorText(), False
    Else
        Report what, actual, actual = expected
    End If
End Sub

Sub Refused(what, code)
    Report what, ErrorText(), Err.Number = code
End Sub

Function ErrorText()
    ErrorText = "error 0x" & Hex(Err.Number) & vbLf & "         " & Err.Description
End Function

Sub Report(what, result, asExpected)
    Dim problems
    Err.Clear
    problems = station.Verify()
    If asExpected And problems = "" Then
        WScript.Echo "  ok     " & what & ": " & result
    Else
        WScript.Echo "  WRONG  " & what & ": " & result & vbLf & problems
        wrongSteps = wrongSteps + 1
    End If
End Sub
