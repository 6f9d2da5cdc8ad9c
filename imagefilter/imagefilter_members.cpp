// The ImageFilter Xtra: a script object whose native object is an element of
// FrameSieveChain's chain, with the members that choose what the element
// does. Its handlers first, then its member tables and kModule.
#include <cstring>

#include "common_members.h"
#include "converter.h"
#include "host_text.h"
#include "filter_element.h"
#include "imagefilter_interface_text.h"
#include "moa_errors.h"
#include "moa_ids.h"
#include "moa_utils.h"
#include "module.h"

using xtra::ScriptInstance;

namespace imagefilter_xtra {
namespace {

// The element, or null when it could not be made: then every member answers
// without touching it (reads give 0 or "", writes change nothing).
FilterElement* Element(ScriptInstance& self) { return static_cast<FilterElement*>(self.native); }

// The pointer becomes its fsc::Element base before it loses its type as void*. LetElementGo goes
// back through the same base, since a base's address may differ from the whole object's; changing
// one cast means changing the other.
void* MakeElement() { return static_cast<fsc::Element*>(FilterElement::Make()); }
void LetElementGo(void* native) {
  if (native) static_cast<FilterElement*>(static_cast<fsc::Element*>(native))->LetGo();
}

// The address handed out may be appended to a chain from now on.
MoaError ReadPointer(ScriptInstance& self, MoaLong indexCount, const MoaMmValue* indexValues,
                     MoaMmValue* result) {
  // Noted before the shared reader runs, so the element knows of it before the script can hold the
  // address.
  if (FilterElement* element = Element(self)) element->NoteAddressHandedOut();
  return xtra::ReadPointer(self, indexCount, indexValues, result);
}
MoaError ReadPPointer(ScriptInstance& self, MoaLong indexCount, const MoaMmValue* indexValues,
                      MoaMmValue* result) {
  // This property counts as handing out the address too, so it leaves the same note as
  // ReadPointer.
  if (FilterElement* element = Element(self)) element->NoteAddressHandedOut();
  return xtra::ReadPPointer(self, indexCount, indexValues, result);
}

MoaError ReadKind(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  const FilterElement* element = Element(self);
  const char* name = element ? KindName(element->Settings().kind) : "";
  // The length includes the terminating zero, so even the empty name of a missing element passes
  // one byte.
  xtra::MakeHostString(self, "char", name, strlen(name) + 1, result);
  return kMoaErr_NoErr;
}

// A string naming a kind changes the kind; anything else leaves it.
MoaError WriteKind(ScriptInstance& self, MoaLong, const MoaMmValue*, const MoaMmValue* newValue) {
  FilterElement* element = Element(self);
  xtra::Converter converter;
  // Left unset here: the tests below run in order, and it is used only once KindNamed has accepted
  // the text. A null element or a string not read whole stops before the lookup.
  FilterKind kind;
  if (element && xtra::ReadHostString(self, newValue, "char", converter) == xtra::HostText::kWhole &&
      KindNamed(converter.Output(), &kind))
    element->ChangeSettings([kind](ElementSettings& s) { s.kind = kind; });
  // An unknown name is no error to the script; it can tell only by reading Kind back.
  return kMoaErr_NoErr;
}

// The field is a template argument, so one body serves every integer parameter and each table row
// below makes its own plain function.
template <int ElementSettings::*Field>
MoaError ReadParameter(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  const FilterElement* element = Element(self);
  self.utils->IntegerToValue(element ? element->Settings().*Field : 0, result);
  return kMoaErr_NoErr;
}

// An integer is kept within the parameter's range; anything else leaves it.
template <int ElementSettings::*Field, const ParameterRange& Range>
MoaError WriteParameter(ScriptInstance& self, MoaLong, const MoaMmValue*,
                        const MoaMmValue* newValue) {
  FilterElement* element = Element(self);
  MoaLong value = 0;
  if (!element || !xtra::IntegerValue(self, newValue, &value)) return kMoaErr_NoErr;
  // A value out of range is not refused but moved by Clamp, so a script may read back another
  // number than it wrote.
  const int kept = Range.Clamp(static_cast<int>(value));
  // Only the one field is set, inside ChangeSettings, so the other settings stay as they are; the
  // number is captured by value.
  element->ChangeSettings([kept](ElementSettings& s) { s.*Field = kept; });
  return kMoaErr_NoErr;
}

// Properties listed here but not in kWrites, such as IID and Pointer, have no write handler. A new
// parameter takes a row in both tables and a line in kInterfaceText.
const xtra::Member<xtra::PropertyRead> kReads[] = {
    {"IID", xtra::ReadIID},
    {"IID_ptr", xtra::ReadIIDPtr},
    {"Interface", xtra::ReadInterface},
    {"DirectorCode", xtra::ReadDirectorCode},
    {"Pointer", ReadPointer},
    {"PPointer", ReadPPointer},
    {"Kind", ReadKind},
    {"Level", ReadParameter<&ElementSettings::level>},
    {"Radius", ReadParameter<&ElementSettings::radius>},
    {"Low", ReadParameter<&ElementSettings::low>},
    {"High", ReadParameter<&ElementSettings::high>},
    {"Amount", ReadParameter<&ElementSettings::amount>},
    {"Block", ReadParameter<&ElementSettings::block>},
    {"Levels", ReadParameter<&ElementSettings::levels>},
    {"Brightness", ReadParameter<&ElementSettings::brightness>},
    {"Contrast", ReadParameter<&ElementSettings::contrast>},
    {"Saturation", ReadParameter<&ElementSettings::saturation>},
    {"Gamma", ReadParameter<&ElementSettings::gamma>},
};

// Each row pairs a field with its range. The compiler accepts any ParameterRange with any field,
// so a mismatched pair would build and clamp to the wrong limits.
const xtra::Member<xtra::PropertyWrite> kWrites[] = {
    {"DirectorCode", xtra::WriteDirectorCodeBySetter},
    {"Kind", WriteKind},
    {"Level", WriteParameter<&ElementSettings::level, kLevelRange>},
    {"Radius", WriteParameter<&ElementSettings::radius, kRadiusRange>},
    {"Low", WriteParameter<&ElementSettings::low, kLowRange>},
    {"High", WriteParameter<&ElementSettings::high, kHighRange>},
    {"Amount", WriteParameter<&ElementSettings::amount, kAmountRange>},
    {"Block", WriteParameter<&ElementSettings::block, kBlockRange>},
    {"Levels", WriteParameter<&ElementSettings::levels, kLevelsRange>},
    {"Brightness", WriteParameter<&ElementSettings::brightness, kBrightnessRange>},
    {"Contrast", WriteParameter<&ElementSettings::contrast, kContrastRange>},
    {"Saturation", WriteParameter<&ElementSettings::saturation, kSaturationRange>},
    {"Gamma", WriteParameter<&ElementSettings::gamma, kGammaRange>},
};

// Only the common methods: the element's own behaviour is steered through properties alone.
const xtra::Member<xtra::MethodCall> kMethods[] = {
    XTRA_COMMON_METHODS,
};

}  // namespace
}  // namespace imagefilter_xtra

namespace xtra {

// Ties the handlers above to the shared Xtra code. makeNative and releaseNative belong together,
// as they agree on what the void* points to, and interfaceTextBytes comes from sizeof, so it
// counts the text's terminating zero.
const Module kModule = {
    .name = "ImageFilter",
    .registrationClassId =
        MOA_ID(0x8CED2E02, 0x8D63, 0x45FC, 0xA5, 0xEC, 0x69, 0xDF, 0xC5, 0x7A, 0x57, 0xAD),
    .scriptClassId =
        MOA_ID(0xC2F925E7, 0x0B67, 0x4D72, 0x89, 0xFB, 0x40, 0x64, 0x36, 0xCE, 0x89, 0x7D),
    .messageTable = "xtra ImageFilter\nnew object me\n",
    .printFormat = "< ImageFilter %d>",
    .interfaceText = imagefilter_xtra::kInterfaceText,
    .interfaceTextBytes = sizeof(imagefilter_xtra::kInterfaceText),
    .makeNative = imagefilter_xtra::MakeElement,
    .releaseNative = imagefilter_xtra::LetElementGo,
    .reads = Table(imagefilter_xtra::kReads),
    .writes = Table(imagefilter_xtra::kWrites),
    .methods = Table(imagefilter_xtra::kMethods),
};

}  // namespace xtra
