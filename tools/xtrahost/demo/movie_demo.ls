-- A movie plays its filtered video: the demo clip through FrameSieveChain
-- (an ImageFilter element of Kind "edges", Mixed 1) in FilterGraph's player,
-- shown on the stage. Run in the build folder, beside demo-clip.mp4.
fsc = new(xtra "FrameSieveChain")
e = new(xtra "ImageFilter")
e.Kind = "edges"
fsc.AppendFilter(e.Pointer)
fsc.Mixed = 1
g = new(xtra "FilterGraph")
put g.AddFilter(fsc.IBaseFilter())
put g.Open("demo-clip.mp4")
put g.Duration
put g.SetWindow(g.StageWindow, 0, 0, 320, 240)
put g.Play()
wait(1000)
put g.Pause()
put g.State
put g.Seek(3000)
put g.Seek(1000)
put g.Position
put g.SaveFrame("demo-frame.bmp")
put g.Export("demo-movie.avi")
put g.State
put g.Play()
repeat while g.Done = 0
  wait(100)
end repeat
put g.Done
put g.Pause()
put g.Seek(2000)
-- The main job photographs the stage once this file is there.
f = new(xtra "File")
put f.FileWriteCText("demo-stage-shown.txt", "the stage shows the frame at 2 s")
wait(4000)
put g.Error
