#pragma once

#include <map>
#include <string>

#include "common/TopicManager.h"

namespace globelens {

// The quiz topic's manager: instead of names and introductions its content is the question
// bank "File/Json/BK", read once when the manager is made.
class BKManager final : public TopicManager<BKManager> {
  public:
    static constexpr std::string_view Code = "BK";
    using Table = std::map<std::string, std::string, std::less<>>;

    // By question key ("BK1", ...): the question, the options A, B and C ("" for a question
    // with two) and the right option's letter.
    Table BKtopic;
    Table BKA;
    Table BKB;
    Table BKC;
    Table BKAnswer;

    // Logs the bank and fills the five maps; a malformed bank or a repeated key throws.
    void ParseBKJson();

  private:
    friend TopicManager<BKManager>;
    BKManager();
};

using BKBase = MemberBase<BKManager>;

}  // namespace globelens
