#include "app/shell/MainManager.h"

namespace globelens {

template class Manager<MainManager>;
template class MemberBase<MainManager>;

}  // namespace globelens
