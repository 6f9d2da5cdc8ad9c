-- The chain of the FrameSieveChain demo, made as a movie's script makes it.
-- xtrahost runs it before the graph starts, with fsc the FrameSieveChain
-- object whose IBaseFilter() gives the graph its filter.
put fsc.Alignment
fsc.AppendFilter(imagefilter("edges"))
fsc.Mixed = 1
