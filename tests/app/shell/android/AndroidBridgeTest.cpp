#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>

#include "ShellFixture.h"
#include "app/shell/JniAndroidActivity.h"
#include "app/shell/UTO.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using namespace globelens;

// The JVM keeps what it allocates until the process ends; the leak checker is told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n";
}

namespace {

// One JVM for the process (a process can start only one), with the stand-in classes.
JavaVM* jvm() {
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + GLOBELENS_STANDIN_CLASSES;
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

// What the stand-in activity has been called with, one line a call.
std::string recorded() {
    JNIEnv* env = engine::attachedEnv(jvm());
    jclass type = env->FindClass("org/globelens/engine/RecordingActivity");
    jmethodID id = env->GetStaticMethodID(type, "recorded", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(type, id));
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    std::u16string utf16(reinterpret_cast<const char16_t*>(chars), length);
    env->ReleaseStringChars(text, chars);
    std::string out;  // back to UTF-8
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct AndroidBridge : ShellFixture {
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_NE(jvm(), nullptr) << "the JVM did not start";
        eng->provide<AndroidActivity>(std::make_shared<JniAndroidActivity>(jvm()));
        eng->scenes().add("Start", [](engine::Scene& s) {
            s.createNode("UTO").addComponent<UTO>().platform = platformType::Android;
        });
        eng->loadScene("Start");
        eng->step();  // loaded
        eng->step();  // started: the bridge took the activity
    }
};

TEST_F(AndroidBridge, SharesAndTheReturnReachTheActivityByNameWithTheirTextsInOrder) {
    UTO* bridge = UTO::GetInstance();
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(bridge->jo, nullptr);
    const std::string path = "/data/user/0/照片 Fotos 🌍/Test.png";
    bridge->Share("1", path);
    bridge->Share("2", path);
    bridge->Return();
    EXPECT_EQ(recorded(),
              "AndroidShare[1][" + path + "]\nAndroidShare[2][" + path + "]\nAndroidReturn\n");
    EXPECT_FALSE(log.contains(engine::LogLevel::Info, "1:" + path));
}

TEST_F(AndroidBridge, AMethodTheActivityLacksIsAnError) {
    JniAndroidActivity activity(jvm());
    EXPECT_THROW(activity.call("AndroidShare", {"1"}), std::runtime_error);
    EXPECT_THROW(activity.call("AndroidOpen", {}), std::runtime_error);
}

}  // namespace
