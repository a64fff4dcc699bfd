#include "app/shell/ChooseManager.h"

namespace globelens {

template class Manager<ChooseManager>;
template class MemberBase<ChooseManager>;

}  // namespace globelens
