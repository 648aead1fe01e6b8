/*
 * Turns a registry script into registry changes in two stages. The Lexer cuts the text into tokens
 * and fills in replacements, and the Parser builds a tree of Nodes from them. Registrar::run then
 * picks a hive for each root and hands the keys below it to registerNode or unregisterNode, which
 * recurse through the same tree, so one script serves both directions. Parsing is finished before
 * the first registry call, so a syntax error changes nothing.
 */
#include "platform/com/Registrar.h"

#include <cwctype>
#include <memory>
#include <vector>

#include "platform/win32/Registry.h"

namespace com {

// A key or a val entry of the script. For a key, value is the key's default value; for a val
// entry, name is the value's own name and children stays empty.
struct Registrar::Node {
    enum Kind { Key, Value } kind = Key;
    enum Flag { Plain, NoRemove, ForceRemove, Delete } flag = Plain;
    std::wstring name;
    // Tells a key written as Name = s '', which gets an empty default value, from a bare Name,
    // which gets none.
    bool hasValue = false;
    wchar_t type = L's';
    std::wstring value;
    std::vector<Node> children;
};

namespace {

typedef Registrar::Node Node;

bool sameWord(const std::wstring& a, const wchar_t* b) {
    std::wstring lower;
    for (wchar_t c : a) lower += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    std::wstring other;
    for (const wchar_t* p = b; *p; ++p) other += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*p)));
    return lower == other;
}

// Quoted is kept apart from Word so that a quoted 'val' or 'Delete' can still be a key name.
struct Token {
    enum Kind { Word, Quoted, Open, Close, Equals, End } kind = End;
    std::wstring text;
};

// Holds references to the script and the replacements, so both must outlive it.
class Lexer {
public:
    Lexer(const std::wstring& text, const std::map<std::wstring, std::wstring>& replacements)
        : text_(text), replacements_(replacements) {}

    // False means a bad quoted text: not closed, an unpaired % or an unknown replacement. The end
    // of the script is no failure but an End token.
    bool next(Token& token) {
        while (at_ < text_.size() && std::iswspace(static_cast<wint_t>(text_[at_]))) ++at_;
        token = Token();
        if (at_ >= text_.size()) return true;
        wchar_t c = text_[at_];
        GUID ignored;
        // A brace can open a block or a class id. Just when the 38 characters from here (32
        // digits, 4 dashes, 2 braces) read as a GUID do they form one word, so this test has to
        // come before the one for Open.
        if (c == L'{' && guidFromString(text_.substr(at_, 38), ignored)) {
            // A class id stands for itself as a key name.
            token.kind = Token::Word;
            token.text = text_.substr(at_, 38);
            at_ += 38;
            return true;
        }
        if (c == L'{' || c == L'}' || c == L'=') {
            token.kind = c == L'{' ? Token::Open : c == L'}' ? Token::Close : Token::Equals;
            ++at_;
            return true;
        }
        if (c == L'\'') return quoted(token);
        token.kind = Token::Word;
        // The first character is neither blank nor punctuation here, so at least one is taken.
        // Blanks are not needed around punctuation: Sample=s gives Sample, = and s.
        while (at_ < text_.size() && !std::iswspace(static_cast<wint_t>(text_[at_])) && text_[at_] != L'{' &&
               text_[at_] != L'}' && text_[at_] != L'=' && text_[at_] != L'\'')
            token.text += text_[at_++];
        return true;
    }

private:
    // Undoes doubled quotes first and replaces names afterwards, so a quote inside a replacement
    // value cannot end the text.
    bool quoted(Token& token) {
        token.kind = Token::Quoted;
        ++at_;
        std::wstring raw;
        for (;;) {
            if (at_ >= text_.size()) return false;
            wchar_t c = text_[at_++];
            if (c == L'\'') {
                if (at_ < text_.size() && text_[at_] == L'\'') {
                    raw += L'\'';
                    ++at_;
                    continue;
                }
                break;
            }
            raw += c;
        }
        return substitute(raw, token.text);
    }

    // For %MODULE% the percent signs are at 0 and 7, and the six characters between them are
    // looked up. In 100%% they are at 3 and 4, with nothing between, which gives 100%.
    bool substitute(const std::wstring& raw, std::wstring& out) const {
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != L'%') {
                out += raw[i];
                continue;
            }
            size_t end = raw.find(L'%', i + 1);
            if (end == std::wstring::npos) return false;
            if (end == i + 1) {
                out += L'%';  // "%%"
            } else {
                auto found = replacements_.find(raw.substr(i + 1, end - i - 1));
                if (found == replacements_.end()) return false;
                // The value is appended without being scanned again, so a % in it stays plain
                // text.
                out += found->second;
            }
            i = end;
        }
        return true;
    }

    const std::wstring& text_;
    const std::map<std::wstring, std::wstring>& replacements_;
    size_t at_ = 0;
};

// Recursive descent with one token of lookahead. token_ is the token not yet used, and a method
// that succeeds leaves it on the first one after its own part.
class Parser {
public:
    explicit Parser(Lexer& lexer) : lexer_(lexer) {}

    // Roots: name and their keys.
    bool parse(std::vector<Node>& roots) {
        if (!advance()) return false;
        while (token_.kind != Token::End) {
            if (token_.kind != Token::Word) return false;
            Node root;
            root.name = token_.text;
            if (!advance() || token_.kind != Token::Open || !advance()) return false;
            if (!children(root)) return false;
            roots.push_back(std::move(root));
        }
        return true;
    }

private:
    bool advance() { return lexer_.next(token_); }
    bool isName() const { return token_.kind == Token::Word || token_.kind == Token::Quoted; }

    // After '{': entries up to and past '}'.
    bool children(Node& parent) {
        while (token_.kind != Token::Close) {
            if (token_.kind == Token::End) return false;
            Node child;
            if (!entry(child)) return false;
            parent.children.push_back(std::move(child));
        }
        return advance();
    }

    // Expects token_ on the type letter, which must be a lower-case s or d, unlike the keywords,
    // where case does not matter.
    bool typedValue(Node& node) {
        if (token_.kind != Token::Word || (token_.text != L"s" && token_.text != L"d")) return false;
        node.type = token_.text[0];
        if (!advance() || !isName()) return false;
        node.value = token_.text;
        node.hasValue = true;
        return advance();
    }

    // Reads one val entry, or one key with its optional flag, default value and block, recursing
    // through children() for the block.
    bool entry(Node& node) {
        if (token_.kind == Token::Word && sameWord(token_.text, L"val")) {
            node.kind = Node::Value;
            if (!advance() || !isName()) return false;
            node.name = token_.text;
            if (!advance() || token_.kind != Token::Equals || !advance()) return false;
            return typedValue(node);
        }
        if (token_.kind == Token::Word) {
            if (sameWord(token_.text, L"NoRemove")) node.flag = Node::NoRemove;
            else if (sameWord(token_.text, L"ForceRemove")) node.flag = Node::ForceRemove;
            else if (sameWord(token_.text, L"Delete")) node.flag = Node::Delete;
            // One flag is read at most, so in NoRemove Delete the second word is the key's name.
            if (node.flag != Node::Plain && !advance()) return false;
        }
        if (!isName()) return false;
        node.name = token_.text;
        if (!advance()) return false;
        if (token_.kind == Token::Equals && (!advance() || !typedValue(node))) return false;
        if (token_.kind == Token::Open) return advance() && children(node);
        return true;
    }

    Lexer& lexer_;
    Token token_;
};

// A status of 0 becomes S_OK, so callers can pass success through here as well.
HRESULT fromStatus(LSTATUS status) { return HRESULT_FROM_WIN32(static_cast<DWORD>(status)); }

// An empty name addresses the key's default value. Numbers are read in base 10, so 010 is ten, not
// eight.
LSTATUS setValue(HKEY key, const std::wstring& name, wchar_t type, const std::wstring& value) {
    if (type == L'd') {
        DWORD number = static_cast<DWORD>(std::wcstoul(value.c_str(), nullptr, 10));
        return RegSetValueExW(key, name.empty() ? nullptr : name.c_str(), 0, REG_DWORD,
                              reinterpret_cast<const BYTE*>(&number), sizeof number);
    }
    std::vector<BYTE> data = win32::regTextData(value);
    return RegSetValueExW(key, name.empty() ? nullptr : name.c_str(), 0, REG_SZ, data.data(),
                          static_cast<DWORD>(data.size()));
}

// Closes the key on every way out of a function. put() is meant for one call, as a second would
// overwrite an open handle.
class KeyHandle {
public:
    ~KeyHandle() {
        if (key_) RegCloseKey(key_);
    }
    HKEY* put() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// The path is empty for keys directly under HKCU or HKLM, where a leading backslash must not
// appear.
std::wstring joined(const std::wstring& path, const std::wstring& name) {
    return path.empty() ? name : path + L"\\" + name;
}

HRESULT registerNode(HKEY hive, const std::wstring& path, const Node& node) {
    const std::wstring keyPath = joined(path, node.name);
    if (node.flag == Node::Delete || node.flag == Node::ForceRemove) {
        LSTATUS status = RegDeleteTreeW(hive, keyPath.c_str());
        // Handles a tree deletion that empties the key but leaves it standing. If the key is
        // already gone, the not-found status passes the next test.
        if (status == ERROR_SUCCESS) status = RegDeleteKeyW(hive, keyPath.c_str());
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return fromStatus(status);
        if (node.flag == Node::Delete) return S_OK;
    }
    KeyHandle key;
    // Opens the key if it exists, keeping what the script does not mention, and otherwise creates
    // it with any missing parents.
    LSTATUS status = RegCreateKeyExW(hive, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr);
    if (status != ERROR_SUCCESS) return fromStatus(status);
    if (node.hasValue && (status = setValue(key.get(), L"", node.type, node.value)) != ERROR_SUCCESS)
        return fromStatus(status);
    for (const Node& child : node.children) {
        HRESULT hr = S_OK;
        if (child.kind == Node::Value) {
            status = setValue(key.get(), child.name, child.type, child.value);
            hr = fromStatus(status);
        } else {
            // Children are addressed by their path from the hive, not relative to the open handle.
            hr = registerNode(hive, keyPath, child);
        }
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// Deletes a key without NoRemove together with its tree, so its children need no visit. For a
// NoRemove key it goes down to the children instead. Whatever is already missing counts as done,
// so the call can be repeated.
HRESULT unregisterNode(HKEY hive, const std::wstring& path, const Node& node) {
    const std::wstring keyPath = joined(path, node.name);
    if (node.flag != Node::NoRemove) {
        LSTATUS status = RegDeleteTreeW(hive, keyPath.c_str());
        if (status == ERROR_SUCCESS) status = RegDeleteKeyW(hive, keyPath.c_str());
        return status == ERROR_FILE_NOT_FOUND ? S_OK : fromStatus(status);
    }
    KeyHandle key;
    LSTATUS status = RegOpenKeyExW(hive, keyPath.c_str(), 0, KEY_ALL_ACCESS, key.put());
    if (status == ERROR_FILE_NOT_FOUND) return S_OK;
    if (status != ERROR_SUCCESS) return fromStatus(status);
    for (const Node& child : node.children) {
        HRESULT hr = S_OK;
        if (child.kind == Node::Value) {
            status = RegDeleteValueW(key.get(), child.name.c_str());
            hr = status == ERROR_FILE_NOT_FOUND ? S_OK : fromStatus(status);
        } else {
            hr = unregisterNode(hive, keyPath, child);
        }
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

}  // namespace

HKEY Registrar::classesHive() const { return perUser_ ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

HRESULT Registrar::registerScript(const std::wstring& script) const { return run(script, true); }

HRESULT Registrar::unregisterScript(const std::wstring& script) const { return run(script, false); }

HRESULT Registrar::run(const std::wstring& script, bool registering) const {
    Lexer lexer(script, replacements_);
    Parser parser(lexer);
    std::vector<Node> roots;
    if (!parser.parse(roots)) return E_INVALIDARG;
    for (const Node& root : roots) {
        HKEY hive = nullptr;
        std::wstring base;
        if (sameWord(root.name, L"HKCR") || sameWord(root.name, L"HKEY_CLASSES_ROOT")) {
            hive = classesHive();
            // The user or machine hive holds the classes below this path, so it is put in front of
            // each key of the root.
            base = L"Software\\Classes";
        } else if (sameWord(root.name, L"HKCU") || sameWord(root.name, L"HKEY_CURRENT_USER")) {
            hive = HKEY_CURRENT_USER;
        } else if (sameWord(root.name, L"HKLM") || sameWord(root.name, L"HKEY_LOCAL_MACHINE")) {
            hive = HKEY_LOCAL_MACHINE;
        } else {
            return E_INVALIDARG;
        }
        for (const Node& key : root.children) {
            // The parser accepts a val entry directly under a root, but there is no script key to
            // hold it, so it is refused here.
            if (key.kind != Node::Key) return E_INVALIDARG;
            HRESULT hr = registering ? registerNode(hive, base, key) : unregisterNode(hive, base, key);
            if (FAILED(hr)) return hr;
        }
    }
    return S_OK;
}

}  // namespace com
