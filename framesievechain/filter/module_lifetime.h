#pragma once

#include "module_objects.h"

namespace fsc_filter {

// Counts an object among the module's live objects for all of its life. As
// the first base of a class it is made before every other part of the object
// and destroyed after all of them, so the module is not let go while the
// object's destruction still runs code of it.
class ModuleLifetime {
 protected:
  ModuleLifetime() { xtra::ModuleObjectCreated(); }
  ~ModuleLifetime() { xtra::ModuleObjectDestroyed(); }
  ModuleLifetime(const ModuleLifetime&) = delete;
  ModuleLifetime& operator=(const ModuleLifetime&) = delete;
};

}  // namespace fsc_filter
