-- The chain of the FrameSieveChain demo, made as a movie's script makes it.
-- xtrahost runs it before the graph starts, with fsc the FrameSieveChain
-- object whose IBaseFilter() gives the graph its filter; the element is an
-- object of the ImageFilter Xtra, handed to the chain by its Pointer.
put fsc.Alignment
e = new(xtra "ImageFilter")
e.Kind = "edges"
fsc.AppendFilter(e.Pointer)
fsc.Mixed = 1
