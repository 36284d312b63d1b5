#include "app/StaticContainer.h"

#include "app/MusicPlayer.h"
#include "app/SoundPlayer.h"
#include "engine/GameObject.h"
#include "services/AdsHelper.h"
#include "services/SavingHelper.h"
#include "services/ServicesHelper.h"

void StaticContainer::Awake() {
    if (StaticContainer* live = _instance.Get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    _musicPlayer = GetComponent<::MusicPlayer>();
    _soundPlayer = GetComponent<::SoundPlayer>();
    _servicesHelper = GetComponent<::ServicesHelper>();
    _savingHelper = GetComponent<::SavingHelper>();
    _adsHelper = GetComponent<::AdsHelper>();
    engine::DontDestroyOnLoad(gameObject());
}

void StaticContainer::Start() {
    if (_instance.Get() != this) {
        return;
    }
    if (auto* ads = _adsHelper.Get()) {
        ads->ShowBanner();
    }
}

void StaticContainer::OnDestroy() {
    if (_instance.Get() != this) {
        return;
    }
    _instance.Reset();
    _musicPlayer.Reset();
    _soundPlayer.Reset();
    _adsHelper.Reset();
    _savingHelper.Reset();
    _servicesHelper.Reset();
}
