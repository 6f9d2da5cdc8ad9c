// Class IDs of the system's Sample Grabber and Null Renderer. The toolchain's
// qedit.h does not declare them; its libstrmiids.a defines them.
#pragma once

#include <windows.h>
#include <qedit.h>

extern "C" const CLSID CLSID_SampleGrabber;
extern "C" const CLSID CLSID_NullRenderer;
