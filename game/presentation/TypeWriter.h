#pragma once
// Reveals a UI text one character at a time, with a typing click for every visible character;
// the menu's intro can complete it at once.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace gk {

class TypeWriter : public Component {
public:
    float letterPause = 0.2f;  // seconds between two characters
    Handle<Text> text;
    Handle<AudioSource> myAudio;
    std::vector<std::shared_ptr<const AudioClip>> typeClips;  // one picked per visible character
    std::string textToWrite;
    bool isInstaText = false;

    // Stops typing and shows the whole text.
    void InstantWrite();
    // Typing in progress shows the whole text at its next character.
    void SetInstaText() { isInstaText = true; }
    Routine TypeWrite();

    void Awake() override;
    void Start() override;

private:
    RoutineHandle typing;
};

}  // namespace gk
