// Status codes of the Xtra frame.
#pragma once

#include "moa_types.h"

enum : MoaError {
  kMoaErr_NoErr = 0,
  kMoaErr_OutOfMem = (MoaError)0x80040002,          // interface object or class-info table
  kMoaErr_ObjectsAlive = (MoaError)0x80040003,      // DllCanUnloadNow while objects live
  kMoaErr_NoSuchInterface = (MoaError)0x80040004,   // DllGetInterface
  kMoaErr_ClassNotOffered = (MoaError)0x80040005,   // DllGetClassObject, DllGetClassForm
  kMoaMmErr_PropertyNotFound = (MoaError)0x800407D5,
  kMoaMmErr_FunctionNotFound = (MoaError)0x800407DF,
  kMoaMmErr_NotSupported = (MoaError)0x800407F1,    // IMoaMmXValue positions not served
};
