#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace engine {

// A Java object whose methods are called by name: void methods taking only strings, called on
// the calling thread (attached to the JVM when it is not). Holds a global reference.
class JavaObject {
  public:
    // The object held by the static field `field` (of type `fieldType`, e.g.
    // "Landroid/app/Activity;") of the class `className` ("org/globelens/engine/Player").
    // Throws std::runtime_error when the class or field is missing or the field is null.
    static JavaObject fromStaticField(JavaVM* vm, const char* className, const char* field,
                                      const char* fieldType);

    JavaObject(JavaVM* vm, jobject object);
    ~JavaObject();
    JavaObject(JavaObject&& other) noexcept;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;
    JavaObject& operator=(JavaObject&&) = delete;

    // Calls `method`(String, ...) returning void with the UTF-8 `arguments`, in order. Throws
    // std::runtime_error when there is no such method or it throws.
    void callVoid(const std::string& method, const std::vector<std::string>& arguments) const;

  private:
    JavaVM* vm_;
    jobject object_;
};

// The JNIEnv of the calling thread, attaching it to `vm` when needed.
JNIEnv* attachedEnv(JavaVM* vm);

}  // namespace engine
