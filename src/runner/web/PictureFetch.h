#pragma once

#include <string>

// The question pictures reach the browser as they are needed, not with the first load: the
// pictures of the question being played and of the next one are fetched from the page's server
// into the resources folder (the run's file system) before the game scene asks for them.
// Each file is asked for once per question; one that failed is asked for again a few times,
// a little later each time.
class PictureFetch {
public:
    // Looks at the saved progress and starts the fetches it needs. Call every frame: it costs a
    // lookup when nothing is missing.
    void Update();
    // How many pictures are on their way.
    int Pending() const;

private:
    void Want(const std::string& path);

    int lastQuestion_ = -1;
};
