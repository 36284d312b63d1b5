/*
 * Publishes one object's services to the whole program through handles kept in the engine context.
 * The first holder to wake fills them and is kept across scene loads; the accessors then return
 * the service, or null when its handle is empty. Start and OnDestroy act only for the published
 * holder.
 */
#include "app/StaticContainer.h"

#include "app/MusicPlayer.h"
#include "app/SoundPlayer.h"
#include "engine/Context.h"
#include "engine/GameObject.h"
#include "services/AdsHelper.h"
#include "services/SavingHelper.h"
#include "services/ServicesHelper.h"

StaticContainer::Properties& StaticContainer::Class() {
    return engine::ContextState<Properties>();
}

::MusicPlayer* StaticContainer::MusicPlayer() {
    return Class()._musicPlayer.Get();
}

::SoundPlayer* StaticContainer::SoundPlayer() {
    return Class()._soundPlayer.Get();
}

::AdsHelper* StaticContainer::AdsHelper() {
    return Class()._adsHelper.Get();
}

::SavingHelper* StaticContainer::SavingHelper() {
    return Class()._savingHelper.Get();
}

::ServicesHelper* StaticContainer::ServicesHelper() {
    return Class()._servicesHelper.Get();
}

StaticContainer* StaticContainer::Instance() {
    return Class()._instance.Get();
}

void StaticContainer::Awake() {
    Properties& p = Class();
    // A second holder destroys its own object and returns before touching the handles, so callers
    // keep the first holder's services.
    if (StaticContainer* live = p._instance.Get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    p._instance = this;
    p._musicPlayer = GetComponent<::MusicPlayer>();
    p._soundPlayer = GetComponent<::SoundPlayer>();
    p._servicesHelper = GetComponent<::ServicesHelper>();
    p._savingHelper = GetComponent<::SavingHelper>();
    p._adsHelper = GetComponent<::AdsHelper>();
    engine::DontDestroyOnLoad(gameObject());
}

void StaticContainer::Start() {
    Properties& p = Class();
    if (p._instance.Get() != this) {
        return;
    }
    if (auto* ads = p._adsHelper.Get()) {
        ads->ShowBanner();
    }
}

void StaticContainer::OnDestroy() {
    Properties& p = Class();
    // A rejected duplicate is destroyed too; without this test its end would clear the handles of
    // the holder still in use.
    if (p._instance.Get() != this) {
        return;
    }
    p = Properties{};
}
