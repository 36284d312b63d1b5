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
    static ::MusicPlayer* MusicPlayer();
    static ::SoundPlayer* SoundPlayer();
    static ::AdsHelper* AdsHelper();
    static ::SavingHelper* SavingHelper();
    static ::ServicesHelper* ServicesHelper();
    static StaticContainer* Instance();

protected:
    void Awake() override;
    // Asks for the banner before the first frame.
    void Start() override;
    void OnDestroy() override;

private:
    // The class-level properties; one set per engine context.
    struct Properties {
        engine::Handle<StaticContainer> _instance;
        engine::Handle<::MusicPlayer> _musicPlayer;
        engine::Handle<::SoundPlayer> _soundPlayer;
        engine::Handle<::AdsHelper> _adsHelper;
        engine::Handle<::SavingHelper> _savingHelper;
        engine::Handle<::ServicesHelper> _servicesHelper;
    };
    static Properties& Class();
};
