#include "app/shell/JniAndroidActivity.h"

namespace globelens {

JniAndroidActivity::JniAndroidActivity(JavaVM* vm)
    : activity_(engine::JavaObject::fromStaticField(vm, kPlayerClass, "currentActivity",
                                                    kActivityType)) {}

void JniAndroidActivity::call(const std::string& method,
                              const std::vector<std::string>& arguments) {
    activity_.callVoid(method, arguments);
}

}  // namespace globelens
