// Project texts as they meet generated C++: names that become identifiers,
// texts that become string literals, and texts shown back in a message.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace vs {

// The keywords and alternative tokens of C++20 (and the compilers' own few),
// sorted: no name, and words the rules lexer takes as C++'s.
inline constexpr std::array<std::string_view, 97> kCppKeywords = {
    "alignas",
    "alignof",
    "and",
    "and_eq",
    "asm",
    "auto",
    "bitand",
    "bitor",
    "bool",
    "break",
    "case",
    "catch",
    "char",
    "char16_t",
    "char32_t",
    "char8_t",
    "class",
    "co_await",
    "co_return",
    "co_yield",
    "compl",
    "concept",
    "const",
    "const_cast",
    "consteval",
    "constexpr",
    "constinit",
    "continue",
    "decltype",
    "default",
    "delete",
    "do",
    "double",
    "dynamic_cast",
    "else",
    "enum",
    "explicit",
    "export",
    "extern",
    "false",
    "float",
    "for",
    "friend",
    "goto",
    "if",
    "inline",
    "int",
    "long",
    "mutable",
    "namespace",
    "new",
    "noexcept",
    "not",
    "not_eq",
    "nullptr",
    "operator",
    "or",
    "or_eq",
    "private",
    "protected",
    "public",
    "register",
    "reinterpret_cast",
    "requires",
    "return",
    "short",
    "signed",
    "sizeof",
    "static",
    "static_assert",
    "static_cast",
    "struct",
    "switch",
    "template",
    "this",
    "thread_local",
    "throw",
    "true",
    "try",
    "typedef",
    "typeid",
    "typename",
    "union",
    "unsigned",
    "using",
    "virtual",
    "void",
    "volatile",
    "wchar_t",
    "while",
    "xor",
    "xor_eq",
    "_Pragma",
    "__asm",
    "__attribute__",
    "__declspec",
    "__int64",
};

// A C++ identifier: a letter or "_", then letters, digits and "_", and not a
// keyword (the generated code would not compile, or would mean something
// else).
bool IsCppIdentifier(std::string_view name);
// A type name as the DDE items give it: words of that spelling, keywords
// allowed, separated by single blanks ("int", "unsigned long").
bool IsCppTypeName(std::string_view name);

// The body of a C string literal that holds text: quotes, backslashes and
// control characters escaped (octal, three digits, so that a digit after it
// stays a digit); every other byte as it is.
std::string CStringBody(std::string_view text);

// The dialogs' refusal of a name that the generated sources take as C++:
// field + " must be a C++ identifier: ...".
std::string NotIdentifierText(std::string_view field);

// A text for a message: control characters as C escapes, cut to max bytes
// with "..." when longer.
std::string ShownText(std::string_view text, size_t max = 60);

}  // namespace vs
