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

WScript.Echo "DisplayPatterns"
Dim patterns
Set patterns = station.Create("DisplayPatterns", "IDisplayPatterns")
station.Configure "/ProductConfiguration/DisplayPatternsConfiguration/ServerType", "Panel"
patterns.DisplayNumber = 2
station.Expect "0E 8A | 03 02 00 00 00 01 00 04 05 64", "8B | 00"
patterns.ShowPattern 5
Done "show pattern 5 on display 2 through the display panel server"
station.Expect "0E 8A | 03 02 00 00 00 01 02 0C 00 0A 00 14 00 32 00 19 28 00", "8B | 00"
patterns.ShowRectangleLevel 10, 20, 50, 25, 40
Done "show a rectangle at level 40"
patterns.ShowRectangleLevels 0, 0, 10, 10, 50, 101
Refused "a second level above 100", &H8416060A

WScript.Echo "ReadDisplaySettings"
Dim settings
station.Expect "58 4E | 4D 00", "4F | 00 01 F2 10 07 00 00 00 01 E0 00 00 03 20 00 00 00 10 FF FF FF FF"
Set settings = station.Create("ReadDisplaySettings", "IReadDisplaySettings").ReadDisplaySettings()
Check "display width", settings.Setting2, 480
Check "display height", settings.Setting3, 800

WScript.Echo "DisplayInformation"
Dim lut
station.Expect "0E BA | 00 00", "BB | 00 20 00 00 00 01 00 0C 01 02 03 04 05 06 07 08 09 0A"
Set lut = station.Create("DisplayInformation", "IDisplayInformation").Read()
Check "first value", lut.Value1, 32
Check "second value", lut.Value2, 1

WScript.Echo "CompositeVideoOut"
Dim tvOut, hdmi
Set tvOut = station.Create("CompositeVideoOut", "ICompositeVideoOut")
station.Configure "/ProductConfiguration/DisplayPatternsConfiguration/ServerType", "SelfTest"
station.Expect "35 0A | 01 00 00 00 00 01 05 08 02 01 01 00 00 00", "0B | 01 00"
tvOut.Start 7, 3, 0
Done "start TV-out pattern 3 through the self-test server"
tvOut.Start 7, 9, 0
Refused "TV-out pattern 9, which the self-test server lacks", &H84161504
Set hdmi = station.Query(tvOut, "IHdmiVideoOut")
station.Expect "58 5E | 6C 00 00 00 00 00", "5F | 44"
Check "HDMI test result", hdmi.ExecuteHdmiTest(), 1

WScript.Echo "DynamicCameraConfiguration"
Dim dcc
Set dcc = station.Create("DynamicCameraConfiguration", "IDynamicCameraConfiguration3")
station.AddDataPackage "1.0", "Demo.dcc", "61 62 63"
station.Expect "61 97 | 00 01 29 00 00 18 01 01 00 0F | 00 00 00 01 00 00 00 0F 61 62 63 92 DE 83 27 | 00", "98 | 00"
dcc.WriteCameraConfigurationData 0, "demo"
Done "upload the package demo to camera 0"
station.Expect "61 0B | 00 01 2B 00 00 00", "0C | 00 01 2B 00 00 0C 00 00 00 05 63 61 6D 31 00"
Check "configuration id of camera 0", dcc.ReadCameraConfigurationId(0), "cam1"
dcc.WriteCameraConfigurationData 0, "missing"
Refused "upload a package that is nowhere", &H84167501

WScript.Echo "AudioServer"
Dim audioServer
Set audioServer = station.Create("AudioServer", "IAudioServer")
station.Expect "0B 00 | 07 00", "01 | 2A"
audioServer.AudioRegisterIn
Done "register with the audio server"
station.Expect "0B 14 | 2A 04 00 00 00 03 03 08 06 00 00 01 00 00 03 08 07 00 03 E8 00 00 03 08 08 00 00 09 00 00", _
               "15 | 00 00 00 00 00"
audioServer.SetToneSwitch 2, 1
Done "switch tone 2 on"
station.Expect "0B 11 | 01 01", "12 | 00 00 00 00 00 00 00 07"
Check "analog output volume", audioServer.GetAnalogOutVolumeAbsValue(), 7
audioServer.AudioTestStart 3, 0, 0
Refused "start test 3, which is no audio test", &H84161715

WScript.Echo "AudioControl"
Dim audio, command
Set audio = station.Create("AudioControl", "IAudioControl13")
station.Expect "F3 F0 | 12 00", "F0 | 13 06 00"
Set command = audio.CreateAudioControlCommand()
command.SetBlock8Value 5
command.SetBlock4Mask 1
station.Expect "F3 1B | 00 02 00 08 00 08 00 05 00 00 00 04 00 08 00 01 00 00", "1C | 00 00"
audio.ExecuteAudioControlCommand command
Done "execute a command of two sub-blocks"
station.Expect "0B 1C | 05 00 00 01 00 07", "1E | 00 03"
audio.StartAudioTest 5, 1, 7
Refused "start audio test 5, which this phone refuses", &H84161609

WScript.Echo "CameraTests"
Dim camera, cameraSettings, tests, results, files, picture
station.Configure "/ProductConfiguration/CameraConfiguration/OperatingSystem", "Sos"
Set camera = station.Create("CameraTests", "ICameraTests13")
Set cameraSettings = camera.CreateCameraSettings2()
Set tests = camera.CreateCameraSensorTests()
tests.Add 1
station.Expect "58 F0 | 12 00", "F0 | 13 07 00"
station.Expect "58 13 | 26 04 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 01 58 67 08 01 02 00 01 00 00", "14 | 00 00"
camera.StartSensorTest cameraSettings, tests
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

WScript.Echo "LightControl"
Dim light, lights, value, listed, names
Set light = station.Create("LightControl", "ILightControl4")
Set lights = light.CreateLightControlValues()
lights.Add "Red", 10000
lights.Add "Green", 2500
lights.SetRgbForLight "Red", 255, 0, 0
listed = ""
For Each value In lights
    listed = listed & value.Name & " at " & value.Intensity & "; "
Next
Check "lights to set", listed, "Red at 10000; Green at 2500; "
lights.Add "Blue", 10001
Refused "a light brighter than 10000", &H84160F03
' The Light server's channels 1 "Red" and 2 "Green", read once for this phone.
station.Expect "3A 22 | 01 00", "23 | 00 01 15 0C 00 00 00 00 00 00 00 00 00 03"
station.Expect "3A 22 | 02 01 15 0C 00 00 00 00 00 00 00 00 00 03", "23 | 00 02 " & _
    "16 10 01 00 52 65 64 00 00 00 00 00 00 00 00 00 16 10 02 00 47 72 65 65 6E 00 00 00 00 00 00 00"
' One request for both: the intensity and colour of the first.
station.Expect "3A 20 | 00 00 00 00 00 00 00 00 00 03 01 02 00 02 12 04 27 10 19 08 FF 00 00 00 00 00", "21 | 00 00"
light.SetLights lights
Done "switch Red and Green on"
Set names = light.GetLightNames()
Check "the phone's lights", names.Count & ": " & names(0) & ", " & names(1), "2: Green, Red"
' Light servers from version 2 on take the mode with the channel settings request.
station.Expect "3A F0 | 12 00", "F0 | 13 02 00 00 00 00"
station.Expect "3A 24 | 00 01 00 00 00 00 00 00 00 00 00 00 00 01 10 04 A4 00", "25 | 00 00"
light.WriteAmbientLightMode 164
Done "follow the ambient-light sensor in mode 164"
light.WriteAmbientLightMode 170
Refused "an ambient-light mode outside 163 to 167", &H84160F1C
Dim calibration
Set calibration = light.CreateLightControlRgbValues()
calibration.Add "Red", 700, 100, 550, 200, 450, 300
station.Expect "3A 33 | 01 01 20 10 01 00 02 BC 00 64 02 26 00 C8 01 C2 01 2C", "34 | 00 00"
light.WriteRgbValues calibration
Done "store the calibration of Red"
calibration.Add "Green", 700, 100, 650, 200, 450, 300
Refused "a green wavelength of 650 nm", &H84160F1E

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
