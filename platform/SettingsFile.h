// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace soldaon {

// The text of a settings file in the INI form QSettings writes on Linux (its native format),
// read and changed without Qt, so that QSettings in the application and this class in the
// stores and the tool share one file.
//
// What it reads as QSettings does: the keys of the section [General] (and those above the
// first section); a value's surrounding blanks dropped unless quoted; "\" escapes (\a \b \f
// \n \r \t \v \" \' \? \\, \xHEX, octal); a leading "@@" read as "@"; a value holding an
// unquoted "," is a list, of which only a single element is a text; ";" begins a comment
// outside quotes; the last of repeated keys wins. A value of another type ("@Variant(...)",
// "@ByteArray(...)", "@Invalid()") is not a text.
//
// What it writes as QSettings does: UTF-8, the escapes above for '"', "\" and the control
// characters, quotes around a value that holds ";", "," or "=" or begins or ends with a
// blank, "@" doubled at the start. A change replaces the key's line in place (or adds it to
// [General], which it creates at the top when missing) and leaves every other line as it
// was. Keys are plain ASCII names (letters, digits, "_").
//
// The object holds the file's text only; Load and Save touch the disk.
class SettingsFile {
  public:
    // Reads the file; a missing file is an empty text. False when the file exists but cannot
    // be read.
    bool Load(const std::string& path);
    // Writes the text through a DurableFile (platform/DurableFile.h), so that a reader sees the
    // old text or the new, never part of one, and a link at path is refused. Creates the
    // folder if needed.
    bool Save(const std::string& path) const;
    // Loads path, lets edit change the text and saves it when it changed, all under an
    // exclusive lock on a lock file beside path that every writer of the file takes, so that
    // two writers never lose each other's changes. False when the lock, the load, edit or the
    // save fails.
    static bool Change(const std::string& path, const std::function<bool(SettingsFile&)>& edit);

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    std::optional<std::string> Value(std::string_view key) const;
    void SetValue(std::string_view key, std::string_view value);
    // Removes every line of key; false when there was none.
    bool Remove(std::string_view key);

    // The value as QSettings writes it after "key=", and back.
    static std::string Escape(std::string_view value);
    static std::optional<std::string> Unescape(std::string_view raw);

  private:
    std::string text_;
};

// The file that QSettings uses for organisation and application in the user scope:
// folder/organisation/application.conf, where folder is the one set by SetSettingsRoot, else
// $XDG_CONFIG_HOME, else $HOME/.config.
std::string UserSettingsPath(std::string_view organisation, std::string_view application);
// Points UserSettingsPath at another folder (tests); an empty folder restores the default.
void SetSettingsRoot(const std::string& folder);

}  // namespace soldaon
