// The redirection of an active link's SQL or process action to another server: the text of the
// server's note taken apart, and the password after "+" put into the form of the other server's
// protocol version (30 legacy characters below 12, 120 cipher characters from 12 on).
#ifndef ZQ_API_ACTIVE_LINK_REDIRECT_H
#define ZQ_API_ACTIVE_LINK_REDIRECT_H

#include <string>

namespace zqapi {

// "<length>\<server><separator><command>"; FALSE when the text is not of that form.
bool ParseRedirect(const std::string &text, std::string *server, std::string *command);
// 0 or a message number; the command is left as it was on failure.
int ConvertRedirectPassword(std::string *command, unsigned fromVersion, unsigned toVersion);

}  // namespace zqapi

#endif
