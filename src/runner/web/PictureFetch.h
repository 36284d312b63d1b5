#pragma once

#include <string>

// The question pictures reach the browser as they are needed, not with the first load: the
// pictures of the question being played and of the next one are fetched from the page's server
// into the resources folder (the run's file system) before the game scene asks for them; the
// service worker is asked to keep the ten after those ahead, for play without a network. A
// fetch that fails is asked for again a few times, a little later each time.
class PictureFetch {
public:
    // Looks at the saved progress and starts the fetches it needs. Call every frame: it costs a
    // lookup when nothing is missing.
    void Update();
    // How many pictures are on their way.
    int Pending() const;
    // The picture of the question the progress is at, as a resource path ("questions/images/
    // cat.jpg"); empty when the catalogue is done.
    std::string CurrentPicture() const;
    // Whether that picture is in the resources folder.
    bool HasCurrentPicture() const;
    // Whether the last fetch of a picture (a resource path) failed.
    static bool Failed(const std::string& picture);
    // Asks again for every picture that failed, and at the next Update for the pictures of the
    // question and the next one that are not here: the player's retry.
    void Retry();

private:
    void Want(const std::string& path);

    int lastQuestion_ = -1;
};
