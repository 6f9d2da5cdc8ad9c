#include "class_table.h"

#include <iterator>

#include "moa_ids.h"
#include "module.h"
#include "registration.h"
#include "script_entry.h"
#include "script_value.h"

namespace xtra {
namespace {

// An instance's fields are set up when its script object interface is made,
// not when the host makes the instance.
MoaError __stdcall CreateInstance(void*) { return 0; }
void __stdcall DestroyInstance(void*) {}

const InterfaceEntry kRegistrationInterfaces[] = {
    {&IID_IMoaRegister, &CRegister_IMoaRegister::CreateProc},
};
const InterfaceEntry kScriptInterfaces[] = {
    {&IID_IMoaMmXScript, &CScript_IMoaMmXScript::CreateProc},
    {&IID_IMoaMmXValue, &CScript_IMoaMmXValue::CreateProc},
};

}  // namespace

const ClassEntry kClasses[kClassCount] = {
    {&kModule.registrationClassId, sizeof(MoaInstanceHeader), &CreateInstance, &DestroyInstance,
     kRegistrationInterfaces, std::size(kRegistrationInterfaces)},
    {&kModule.scriptClassId, sizeof(ScriptInstance), &CScript_IMoaMmXValue::CreateInstance,
     &DestroyInstance, kScriptInterfaces, std::size(kScriptInterfaces)},
};

bool ClassEntry::SelectedBy(const MoaID* filter) const {
  return !filter || MoaIdEqual(*filter, *classId);
}

}  // namespace xtra
