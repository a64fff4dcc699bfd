#include "engine/JavaObject.h"

#include <stdexcept>
#include <utility>

namespace engine {

namespace {

// A pending Java exception becomes a C++ one naming what was being done.
void rethrow(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck())
        return;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = what;
    if (thrown) {
        jclass type = env->GetObjectClass(thrown);
        jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (!env->ExceptionCheck() && described) {
                const char* chars = env->GetStringUTFChars(described, nullptr);
                text += ": ";
                text += chars;
                env->ReleaseStringUTFChars(described, chars);
            }
            env->ExceptionClear();
        }
    }
    throw std::runtime_error(text);
}

// UTF-8 to UTF-16 for NewString (NewStringUTF takes Java's modified UTF-8, which differs for
// characters beyond the basic plane).
std::u16string utf16(const std::string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < text.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            length = 2;
        } else if ((c >> 4) == 0xE && i + 2 < text.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            length = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < text.size()) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(text[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(text[i + 3]) & 0x3Fu);
            length = 4;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return out;
}

}  // namespace

JNIEnv* attachedEnv(JavaVM* vm) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK)
        return static_cast<JNIEnv*>(env);
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK)
        throw std::runtime_error("cannot attach the thread to the JVM");
    return static_cast<JNIEnv*>(env);
}

JavaObject JavaObject::fromStaticField(JavaVM* vm, const char* className, const char* field,
                                       const char* fieldType) {
    JNIEnv* env = attachedEnv(vm);
    jclass type = env->FindClass(className);
    rethrow(env, std::string("no class ") + className);
    jfieldID id = env->GetStaticFieldID(type, field, fieldType);
    rethrow(env, std::string("no field ") + className + "." + field);
    jobject value = env->GetStaticObjectField(type, id);
    env->DeleteLocalRef(type);
    if (!value)
        throw std::runtime_error(std::string(className) + "." + field + " is null");
    JavaObject out(vm, value);
    env->DeleteLocalRef(value);
    return out;
}

JavaObject::JavaObject(JavaVM* vm, jobject object)
    : vm_(vm), object_(attachedEnv(vm)->NewGlobalRef(object)) {}

JavaObject::JavaObject(JavaObject&& other) noexcept
    : vm_(other.vm_), object_(std::exchange(other.object_, nullptr)) {}

JavaObject::~JavaObject() {
    if (object_)
        attachedEnv(vm_)->DeleteGlobalRef(object_);
}

void JavaObject::callVoid(const std::string& method,
                          const std::vector<std::string>& arguments) const {
    JNIEnv* env = attachedEnv(vm_);
    std::string signature = "(";
    for (std::size_t i = 0; i < arguments.size(); ++i)
        signature += "Ljava/lang/String;";
    signature += ")V";
    jclass type = env->GetObjectClass(object_);
    jmethodID id = env->GetMethodID(type, method.c_str(), signature.c_str());
    env->DeleteLocalRef(type);
    rethrow(env, "no method " + method + signature);
    std::vector<jvalue> values(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::u16string text = utf16(arguments[i]);
        values[i].l = env->NewString(reinterpret_cast<const jchar*>(text.data()),
                                     static_cast<jsize>(text.size()));
        rethrow(env, "cannot pass an argument to " + method);
    }
    env->CallVoidMethodA(object_, id, values.data());
    for (const jvalue& v : values)
        env->DeleteLocalRef(v.l);
    rethrow(env, method + " threw");
}

}  // namespace engine
