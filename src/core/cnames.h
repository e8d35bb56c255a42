// Project texts as they meet generated C++: names that become identifiers,
// texts that become string literals, and texts shown back in a message.
#pragma once
#include <string>
#include <string_view>

namespace vs {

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
