// Links whose visible text names one place while the target leads to another:
// the commonest trick of phishing mail.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vardelin::metin {

// Whether opening the link should first be confirmed. It should when the
// visible text `yazi` is or holds a web address or host name (with or
// without a scheme) whose host differs from the host of `hedef` (compared
// without case, in ASCII form and without a leading "www."), or a mail
// address that is not one of the target's. Then the result is the real
// destination to name: the target's host in ASCII (punycode) form, so that
// look-alike letters show; for a mail target its addresses. Text made of
// ordinary words gives nothing.
//
// The text is read as the user sees it (format characters dropped); a text
// with explicit direction controls always asks. Some targets ask whatever
// the text: a web target with a backslash or user information (it is read
// as a browser reads it), a mail target that sets anything beyond its
// recipients, subject and body, or one with recipients the text does not
// name when it names any.
std::optional<std::string> aldatici_hedef(std::string_view yazi, std::string_view hedef);

// The target as it is handed to the system: a mailto: target loses its
// attachment members ("attach", "attachment", ...), which would have the
// mail program attach a local file to the message.
std::string acilacak_hedef(std::string_view hedef);

}  // namespace vardelin::metin
