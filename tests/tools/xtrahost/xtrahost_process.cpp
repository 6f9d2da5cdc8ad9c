/*
 * Runs one child process with its three standard streams redirected to temporary files, then gives
 * back its exit code and text. RunXtrahost writes the input file, opens inheritable handles,
 * starts the program beside the tests, waits for it, and only then reads the two output files and
 * deletes all three. Because these are files and not pipes, the child cannot block on a full pipe
 * while the parent just waits.
 */
#include "xtrahost_process.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "utf8.h"

namespace xtrahost_test {

namespace {

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\'));
}

// With 0 as its number, GetTempFileNameW picks an unused name and creates the empty file, so the
// caller has to delete it.
std::wstring TempFile() {
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  GetTempFileNameW(folder, L"xh", 0, path);
  return path;
}

// TRUE in the security attributes is what lets the child inherit the handle.
HANDLE Inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A file that cannot be opened reads as empty text. Every carriage return is dropped, so "a\r\nb"
// comes back as "a\nb".
std::string ReadText(const std::wstring& path) {
  std::string text;
  // Under Wine the first program to need COM starts the system's helper
  // processes, and they inherit its output files and keep them open for
  // writing: reading must share them.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return text;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    text.append(buffer, read);
  CloseHandle(file);
  std::string lines;
  for (char c : text)
    if (c != '\r') lines.push_back(c);
  return lines;
}

// Opened without sharing, so the handle must be closed before Inheritable can open the same path.
void WriteText(const std::wstring& path, const std::string& text) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

std::wstring Quoted(const std::wstring& argument) { return L"\"" + argument + L"\""; }

}  // namespace

XtrahostRun RunXtrahost(const std::vector<std::wstring>& arguments, const std::string& input) {
  XtrahostRun run;
  const std::wstring inPath = TempFile(), outPath = TempFile(), errPath = TempFile();
  WriteText(inPath, input);
  HANDLE in = Inheritable(inPath, GENERIC_READ, OPEN_EXISTING);
  HANDLE out = Inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = Inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);

  std::wstring commandLine = Quoted(ProgramFolder() + L"\\xtrahost.exe");
  for (const std::wstring& argument : arguments) commandLine += L" " + Quoted(argument);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  // Without this flag the three handles below are ignored.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write into the command line, so it gets the string's own buffer. With no
  // application name given, the quoted first part names the program.
  BOOL started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                nullptr, &startup, &process);
  // Not fatal, so the handles are still closed and the files deleted; exitCode then stays 0.
  EXPECT_TRUE(started) << "cannot start xtrahost.exe, error " << GetLastError();
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(err);
  run.output = ReadText(outPath);
  run.errors = ReadText(errPath);
  for (const std::wstring& path : {inPath, outPath, errPath}) DeleteFileW(path.c_str());
  return run;
}

std::wstring XtrasFolder() {
  wchar_t folder[MAX_PATH] = {};
  GetEnvironmentVariableW(L"XTRAS_DIR", folder, MAX_PATH);
  return folder;
}

std::string Utf8(const std::wstring& text) { return wide_text::Utf8(text); }

}  // namespace xtrahost_test
