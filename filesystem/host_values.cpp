/*
 * Builds the lists, numbers and strings that the FileSystem members answer with, and reads the
 * date and attribute lists that scripts hand in. Host values are counted references: the code that
 * makes one releases it or passes it on, and a list keeps its own reference to what is added. Most
 * functions work through self.utils, while MakeListing holds the host's value and list services
 * itself to keep the cost per entry low.
 */
#include "host_values.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "common_members.h"
#include "converter.h"
#include "host_text.h"
#include "moa_errors.h"
#include "moa_ids.h"
#include "moa_utils.h"
#include "ops/file_facts.h"
#include "ops/zone_clock.h"

using xtra::ScriptInstance;

namespace filesystem_xtra {
namespace {

// A symbol key as a host value; the caller releases it.
MoaMmValue Key(ScriptInstance& self, const char* name) {
  MoaMmSymbol symbol = 0;
  self.utils->StringToSymbol(name, &symbol);
  MoaMmValue key;
  self.utils->SymbolToValue(symbol, &key);
  return key;
}

// Adds the pair and lets go of both values.
void AddPair(ScriptInstance& self, MoaMmValue* list, MoaMmValue key, MoaMmValue item) {
  // Callers must not use or release the key and item afterwards; without the releases here the
  // references they were made with would leak.
  self.utils->AddProp(list, &key, &item);
  self.utils->ReleaseValue(&key);
  self.utils->ReleaseValue(&item);
}

MoaMmValue Integer(ScriptInstance& self, MoaLong value) {
  MoaMmValue item;
  self.utils->IntegerToValue(value, &item);
  return item;
}

MoaMmValue AsciiString(ScriptInstance& self, const char* text) {
  MoaMmValue item;
  xtra::MakeHostString(self, "char", text, strlen(text) + 1, &item);
  return item;
}

// "YYYY-MM-DD hh:mm:ss" into `text` (20 bytes with its NUL), as
// "%04u-%02u-%02u %02u:%02u:%02u" would write it for years up to 9999, written
// by hand since a listing formats one per entry.
void FormatLocalTime(const SYSTEMTIME& local, char* text) {
  // A five-digit year would shift the fixed positions below. The bound of 32 means the caller's
  // buffer must hold that many bytes, as MakeListing's does.
  if (local.wYear > 9999) {
    snprintf(text, 32, "%04u-%02u-%02u %02u:%02u:%02u", local.wYear, local.wMonth, local.wDay,
             local.wHour, local.wMinute, local.wSecond);
    return;
  }
  // Writes two digits: 7 gives "07". A year goes in halves, so 2024 is 20 and then 24.
  auto two = [](char* at, unsigned value) {
    at[0] = static_cast<char>('0' + value / 10 % 10);
    at[1] = static_cast<char>('0' + value % 10);
  };
  two(text, local.wYear / 100);
  two(text + 2, local.wYear % 100);
  text[4] = '-';
  two(text + 5, local.wMonth);
  text[7] = '-';
  two(text + 8, local.wDay);
  text[10] = ' ';
  two(text + 11, local.wHour);
  text[13] = ':';
  two(text + 14, local.wMinute);
  text[16] = ':';
  two(text + 17, local.wSecond);
  text[19] = '\0';
}

// The order must match the `parts` arrays in MakeLocalTime and ReadLocalTime, which are paired
// with these names by index.
const char* const kTimeKeys[] = {"year", "month", "day", "hour", "minute", "second"};

}  // namespace

void MakeSize(ScriptInstance& self, unsigned long long bytes, MoaMmValue* out) {
  // 2147483647 is still an integer; 2147483648 becomes a float, as a 32-bit integer cannot hold
  // it.
  if (bytes <= 0x7FFFFFFFull) {
    self.utils->IntegerToValue(static_cast<MoaLong>(bytes), out);
  } else {
    self.utils->FloatToValue(static_cast<double>(bytes), out);
  }
}

void MakeLocalTime(ScriptInstance& self, const SYSTEMTIME& local, MoaMmValue* out) {
  const WORD parts[] = {local.wYear, local.wMonth, local.wDay,
                        local.wHour, local.wMinute, local.wSecond};
  self.utils->NewPropList(out);
  for (size_t i = 0; i < 6; ++i) AddPair(self, out, Key(self, kTimeKeys[i]), Integer(self, parts[i]));
}

bool ReadLocalTime(ScriptInstance& self, const MoaMmValue* list, SYSTEMTIME& local) {
  WORD* parts[] = {&local.wYear, &local.wMonth, &local.wDay,
                   &local.wHour, &local.wMinute, &local.wSecond};
  // Zeroed first, so the milliseconds and the day of the week, which are not read from the list,
  // are 0.
  local = SYSTEMTIME{};
  if (!list) return false;
  for (size_t i = 0; i < 6; ++i) {
    MoaMmValue key = Key(self, kTimeKeys[i]);
    MoaMmValue item;
    // Looked up by key, so the entries may stand in any order and extra ones are ignored. The item
    // is released only when it was found.
    const bool found = self.utils->PropertyItem(list, &key, &item) == kMoaErr_NoErr;
    self.utils->ReleaseValue(&key);
    if (!found) return false;
    MoaLong value = -1;
    const bool integer = xtra::IntegerValue(self, &item, &value);
    self.utils->ReleaseValue(&item);
    // 30827 is the last year a SYSTEMTIME takes. The bound also keeps the cast to WORD from
    // wrapping, as 65537 would become 1. A month of 13 passes here and is turned down later by
    // FromLocalTime.
    if (!integer || value < 0 || value > 30827) return false;
    *parts[i] = static_cast<WORD>(value);
  }
  return true;
}

void MakeAttributeNames(ScriptInstance& self, DWORD attributes, MoaMmValue* out) {
  self.utils->NewList(out);
  auto append = [&](const char* name) {
    MoaMmValue item = AsciiString(self, name);
    self.utils->AppendToList(out, &item);
    self.utils->ReleaseValue(&item);
  };
  for (const AttributeName& attribute : kAttributeNames) {
    if (attributes & attribute.bit) append(attribute.name);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) append("folder");
}

// After a false answer `bits` may hold the names read so far and must not be used.
bool ReadAttributeNames(ScriptInstance& self, const MoaMmValue* list, DWORD* bits) {
  MoaLong count = 0;
  *bits = 0;
  if (!list || self.utils->CountElements(list, &count) != kMoaErr_NoErr) return false;
  for (MoaLong i = 1; i <= count; ++i) {
    MoaMmValue item;
    if (self.utils->ListItem(list, i, &item) != kMoaErr_NoErr) return false;
    xtra::Converter converter;
    // The converter keeps the converted text, so the item can be released before the name is
    // compared.
    const bool text = xtra::ReadHostString(self, &item, "char", converter) == xtra::HostText::kWhole;
    self.utils->ReleaseValue(&item);
    if (!text) return false;
    const char* name = converter.Output();
    // Accepted without setting a bit, so that a list from FileAttributes for a folder can be
    // handed back to SetFileAttributes.
    bool known = _stricmp(name, "folder") == 0;
    for (const AttributeName& attribute : kAttributeNames) {
      if (_stricmp(name, attribute.name) == 0) {
        *bits |= attribute.bit;
        known = true;
      }
    }
    if (!known) return false;
  }
  return true;
}

bool MakeVolumeFacts(ScriptInstance& self, const VolumeFacts& facts, MoaMmValue* out) {
  MoaMmValue label;
  xtra::HostStringMaker maker(self, "wchar_t");
  // Tried before anything else is made, so a failure leaves no value to release and `out`
  // untouched.
  if (!maker.TryMake(facts.label.c_str(), 2 * facts.label.size() + 2, &label)) return false;
  MoaMmValue free, total;
  MakeSize(self, facts.free, &free);
  MakeSize(self, facts.total, &total);
  self.utils->NewPropList(out);
  AddPair(self, out, Key(self, "label"), label);
  AddPair(self, out, Key(self, "kind"), AsciiString(self, facts.kind));
  AddPair(self, out, Key(self, "free"), free);
  AddPair(self, out, Key(self, "total"), total);
  return true;
}

namespace {

// A host service interface held for many calls: a listing makes some ten
// values per entry, and asking the host for the service at every call would
// cost as much as the calls themselves.
template <class Service>
class HeldService {
 public:
  HeldService(ScriptInstance& self, const MoaID& iid) {
    // If the host does not offer the service, service_ stays null, so the holder must be tested
    // before -> is used.
    self.utils->Callback()->QueryInterface(&iid, reinterpret_cast<void**>(&service_));
  }
  ~HeldService() {
    if (service_) service_->Release();
  }
  HeldService(const HeldService&) = delete;
  HeldService& operator=(const HeldService&) = delete;
  Service* operator->() const { return service_; }
  explicit operator bool() const { return service_ != nullptr; }

 private:
  Service* service_ = nullptr;
};

}  // namespace

void MakeListing(ScriptInstance& self, const FolderListing& listing, MoaMmValue* out) {
  HeldService<IMoaMmValue> values(self, IID_IMoaMmValue);
  HeldService<IMoaMmList> lists(self, IID_IMoaMmList);
  if (!values || !lists) return;
  lists->NewListValue(out);
  // The keys and the two #folder values are made once for the whole listing;
  // a list takes its own reference to each value added to it.
  MoaMmValue keys[] = {Key(self, "name"), Key(self, "folder"), Key(self, "size"),
                       Key(self, "modified")};
  MoaMmValue kinds[2];
  values->IntegerToValue(0, &kinds[0]);
  values->IntegerToValue(1, &kinds[1]);
  xtra::Converter names("wchar_t", self.hostEncoding);
  names.Open();
  TIME_ZONE_INFORMATION zone;
  const bool zoned = GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID;
  ZoneClock clock(zone);
  for (const ListedEntry& entry : listing.entries) {
    // The byte count covers the NUL: a name of 5 units is 12 bytes. A name that fails is skipped
    // before the entry's values are made, so there is nothing to release.
    if (names.Convert(2 * entry.nameLength + 2, listing.Name(entry)) == static_cast<size_t>(-1))
      continue;
    SYSTEMTIME local = {};
    char modified[32] = "";
    // The clock works from the zone read once above; if that read failed, ToLocalTime asks Windows
    // for each entry. A time that cannot be converted leaves `modified` as "", and the entry is
    // still listed.
    if (zoned ? clock.ToLocal(entry.modified, local) : ToLocalTime(entry.modified, local))
      FormatLocalTime(local, modified);
    MoaMmValue name, size, time;
    values->StringToValue(names.Output(), &name);
    if (entry.size <= 0x7FFFFFFFull) {
      values->IntegerToValue(static_cast<MoaLong>(entry.size), &size);
    } else {
      values->FloatToValue(static_cast<double>(entry.size), &size);
    }
    values->StringToValue(modified, &time);
    MoaMmValue record;
    lists->NewPropListValue(&record);
    lists->AppendValueToPropList(&record, &keys[0], &name);
    lists->AppendValueToPropList(&record, &keys[1], &kinds[entry.folder ? 1 : 0]);
    lists->AppendValueToPropList(&record, &keys[2], &size);
    lists->AppendValueToPropList(&record, &keys[3], &time);
    lists->AppendValueToList(out, &record);
    // The record holds references to its values and the list one to the record, so those made in
    // this pass are released here; otherwise they would pile up with the number of entries.
    values->ValueRelease(&name);
    values->ValueRelease(&size);
    values->ValueRelease(&time);
    values->ValueRelease(&record);
  }
  for (MoaMmValue& kind : kinds) values->ValueRelease(&kind);
  for (MoaMmValue& key : keys) values->ValueRelease(&key);
}

}  // namespace filesystem_xtra
