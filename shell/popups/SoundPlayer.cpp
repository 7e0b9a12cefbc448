/*
 * Hands out players for the embedded sounds: an installed factory is asked first, and without one
 * the resources are registered and a player is built on QSoundEffect.
 */
#include "shell/popups/SoundPlayer.h"

#include <QSoundEffect>
#include <QUrl>

// The sounds live in this static library: register them before first use.
static void initShellSounds()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function is a file-level static;
    // the static bool makes it run once.
    static const bool done = []() {
        Q_INIT_RESOURCE(shell_sounds);
        return true;
    }();
    (void)done;
}

namespace {

class TQtSoundPlayer : public ISoundPlayer {
public:
    TQtSoundPlayer(const QString& resName, const QString& type)
    {
        // The name "click" with the type "wav" gives qrc:/sounds/click.wav.
        fEffect.setSource(QUrl(QStringLiteral("qrc:/sounds/") + resName + QLatin1Char('.') + type));
    }
    void PlayStart() override { fEffect.play(); }
    void PlayStop() override { fEffect.stop(); }
    bool Playing() const override { return fEffect.isPlaying(); }

private:
    QSoundEffect fEffect;
};

TSoundPlayerFactory& factorySlot()
{
    static TSoundPlayerFactory factory;
    return factory;
}

} // namespace

ISoundPlayerPtr newSoundPlayer(const QString& resName, const QString& type)
{
    if (factorySlot())
        return factorySlot()(resName, type);
    initShellSounds();
    return std::make_shared<TQtSoundPlayer>(resName, type);
}

void setSoundPlayerFactory(TSoundPlayerFactory factory)
{
    factorySlot() = std::move(factory);
}
