#pragma once

#include <string>

// The addresses supplied with the build (the PICQUIZ_*_URL cache variables of CMake).
class AppLinks {
public:
    // The store link: the form with the app's store package identifier in place of {0}.
    static constexpr const char* StoreLinkFormat = "market://details?id={0}";

    static std::string FbPage();
    static std::string VkPage();
    // The app's page in the store, as a web address (named in the share message).
    static std::string StorePage();
    static std::string StoreLink();
};
