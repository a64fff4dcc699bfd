#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

// A component that writes every hook it receives into a shared journal.
struct Journal {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
};

class Recorder : public engine::Component {
  public:
    Recorder(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    bool logUpdates = true;

  protected:
    void onCreate() override { journal_.add(tag_ + ".create"); }
    void onEnable() override { journal_.add(tag_ + ".enable"); }
    void onStart() override { journal_.add(tag_ + ".start"); }
    void onFixedUpdate() override {
        if (logUpdates)
            journal_.add(tag_ + ".fixed");
    }
    void onUpdate() override {
        if (logUpdates)
            journal_.add(tag_ + ".update");
    }
    void onLateUpdate() override {
        if (logUpdates)
            journal_.add(tag_ + ".late");
    }
    void onDisable() override { journal_.add(tag_ + ".disable"); }
    void onDestroy() override { journal_.add(tag_ + ".destroy"); }

  private:
    Journal& journal_;
    std::string tag_;
};
