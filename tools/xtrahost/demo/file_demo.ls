-- The File Xtra at work, as a movie's scripts would use it, on the sample
-- folder that scripts/run.sh makes and runs this script in:
--   notes.txt, todo.txt and the subfolder pictures\.
f = new(xtra "File")
put f
put f.DirectorCode
put f.FileFind("*.txt")
put f.FolderFind("*")
put f.FileExist("notes.txt")
put f.FolderExist("pictures")
put f.FileExist("missing.txt")
put f.ReadFileCText("notes.txt")
-- Text in the host encoding (UTF-8), stored as wide characters and read back.
put f.FileWriteWText("wide.txt", "Grüße, €5")
put f.ReadFileWText("wide.txt")
put f.FileCopy("notes.txt", "copy.txt")
put f.Rename("copy.txt", "renamed.txt")
put f.FileFind("*.txt")
put f._splitpath("pictures\frame00001.bmp")
put f.FolderMake("made")
put f.FolderChange("made")
put f.FileWriteCText("inside.txt", "written in made")
put f.FolderChange("..")
put f.FileFind("made\*")
put f.FileDelete("made\inside.txt")
put f.FolderDelete("made")
put f.FolderExist("made")
put f.FileDelete("renamed.txt")
put f.FileDelete("wide.txt")
put f.Volume
