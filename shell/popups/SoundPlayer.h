#pragma once
// Sounds the program carries in its resources (":/sounds/<name>.<type>"),
// played through QtMultimedia. ISoundPlayer is what the popups hold; tests
// install a factory of their own (a machine without audio device plays
// nothing and never fails).

#include <QString>

#include <functional>
#include <memory>

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlayStart() = 0;
    virtual void PlayStop() = 0;
    virtual bool Playing() const = 0;
};
using ISoundPlayerPtr = std::shared_ptr<ISoundPlayer>;
using TSoundPlayerFactory = std::function<ISoundPlayerPtr(const QString& resName, const QString& type)>;

// A player of the embedded sound of that name and type.
ISoundPlayerPtr newSoundPlayer(const QString& resName, const QString& type);
// Replaces the QtMultimedia player (none: the default again).
void setSoundPlayerFactory(TSoundPlayerFactory factory);
