#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

class MusicPlayer;
class SoundPlayer;
class AdsHelper;
class SavingHelper;
class ServicesHelper;

// The service holder: one object that lives for the whole run and publishes the long-lived
// services found on it. A holder brought by a later scene load destroys itself, so the first
// one and its services (and the music they play) stay.
class StaticContainer : public engine::Component {
public:
    // Empty when no holder lives or its object lacks the service.
    static ::MusicPlayer* MusicPlayer() { return _musicPlayer.Get(); }
    static ::SoundPlayer* SoundPlayer() { return _soundPlayer.Get(); }
    static ::AdsHelper* AdsHelper() { return _adsHelper.Get(); }
    static ::SavingHelper* SavingHelper() { return _savingHelper.Get(); }
    static ::ServicesHelper* ServicesHelper() { return _servicesHelper.Get(); }
    static StaticContainer* Instance() { return _instance.Get(); }

protected:
    void Awake() override;
    // Asks for the banner before the first frame.
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Handle<StaticContainer> _instance;
    static inline engine::Handle<::MusicPlayer> _musicPlayer;
    static inline engine::Handle<::SoundPlayer> _soundPlayer;
    static inline engine::Handle<::AdsHelper> _adsHelper;
    static inline engine::Handle<::SavingHelper> _savingHelper;
    static inline engine::Handle<::ServicesHelper> _servicesHelper;
};
