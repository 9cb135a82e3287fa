// Pictures a message carries itself: which of its attachments an
// `<img src="cid:...">` names. The reading pane shows such a picture in
// place and the sealed web view serves `cid:` URLs; both ask here, so the
// two never disagree on which part a picture is.
//
// The rule, in order:
// 1. An attachment record with a `content_id` member is named by that id
//    alone. The cid URL is read as a Content-ID is written (RFC 2392):
//    "cid:" (any case) removed, %XX escapes decoded, and on both sides one
//    pair of enclosing angle brackets and surrounding white space dropped.
//    The two ids are then compared as addresses are: the part before the
//    last "@" exactly, the domain after it in either ASCII case.
// 2. Otherwise, since the service's records often carry only `filename`
//    and `size`, the habit of most senders is taken: the cid's part before
//    its first "@" (all of it without one) names the attachment whose file
//    name (its last component) is that text, with or without its
//    extension, in either case. A record with a `content_id` that did not
//    match in step 1 is not matched by its name: its part is another.
// The first attachment in list order that matches wins; an empty id names
// nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::metin {

// The Content-ID a cid URL names (see above), or nothing when `kaynak` is
// not a cid URL or names an empty id.
std::optional<std::string> cid_kimligi(std::string_view kaynak);

// An attachment record's `content_id` without its angle brackets and
// surrounding white space; "" when absent, not text or empty.
std::string ek_icerik_kimligi(const Json& ek);

// An attachment record's file name as the matching reads it: the last
// component of `filename` ("/" and "\\" separate); "" when absent.
std::string ek_dosya_adi(const Json& ek);

// The position in `ekler` (the message's `attachments` array) of the
// attachment that the cid URL `kaynak` names, or nothing.
std::optional<std::size_t> cid_eki(std::string_view kaynak, const Json& ekler);

}  // namespace vardelin::metin
