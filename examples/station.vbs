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

WScript.Echo "CameraTests"
Dim camera, settings, tests, results, files, picture
station.Configure "/ProductConfiguration/CameraConfiguration/OperatingSystem", "Sos"
Set camera = station.Create("CameraTests", "ICameraTests13")
Set settings = camera.CreateCameraSettings2()
Set tests = camera.CreateCameraSensorTests()
tests.Add 1
station.Expect "58 F0 | 12 00", "F0 | 13 07 00"
station.Expect "58 13 | 26 04 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 01 58 67 08 01 02 00 01 00 00", "14 | 00 00"
camera.StartSensorTest settings, tests
Done "start sensor test 1 on camera 1"
' Record 0x13 carries 19 values, the total number of pixels first.
station.Expect "58 13 | 2D 00", "14 | 00 01 0D 00 00 01 13 50 00 00 00 04 B0 00 " & Replace(Space(18), " ", "00 00 00 07 ")
Set results = camera.ReadSensorTestResults6()
Check "total pixels", results.TotalPixels, 307200
Check "digital gain", results.DigitalGain, 7
Check "blemish count, not delivered", results.BlemishCount, -1
Set results = camera.ReadSensorTestResults4()
Refused "read the results of version 4, which a test server 7 does not give", &H84161249

Set files = CreateObject("Scripting.FileSystemObject")
picture = files.GetSpecialFolder(2) & "\camera picture.raw"
station.Expect "58 13 | 34 02 F9 08 01 0F 02 04 00 00 FA 04 01 00", "14 | 00 01 04 0C 00 8E 00 00 00 02 00 00 00 00 FF D8"
station.Expect "58 13 | 34 01 F0 08 20 00 00 00 00 02", "14 | 00 01 04 0C 00 8F 00 00 00 02 00 00 00 02 FF D9"
station.Expect "58 13 | 34 01 F0 08 20 00 00 00 00 02", ""
camera.SaveImageToPC 1, 16, 2, 4, picture
Check "save a picture of two chunks, bytes in the file", files.GetFile(picture).Size, 4
files.DeleteFile picture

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
