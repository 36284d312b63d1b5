/*
 * Supplies the app's outside addresses. The three page addresses are fixed at compile time, each
 * default below applying only when the build defines no value, while the store link is formatted
 * on each call from the app id.
 */
#include "app/AppLinks.h"

#include "localization/TextFormat.h"
#include "model/Constants.h"

#ifndef PICQUIZ_FB_PAGE_URL
#define PICQUIZ_FB_PAGE_URL "https://www.facebook.com/picquiz.game"
#endif
#ifndef PICQUIZ_VK_PAGE_URL
#define PICQUIZ_VK_PAGE_URL "https://vk.com/picquiz_game"
#endif
#ifndef PICQUIZ_STORE_PAGE_URL
#define PICQUIZ_STORE_PAGE_URL "https://play.google.com/store/apps/details?id=org.picquiz.game"
#endif

std::string AppLinks::FbPage() {
    return PICQUIZ_FB_PAGE_URL;
}

std::string AppLinks::VkPage() {
    return PICQUIZ_VK_PAGE_URL;
}

std::string AppLinks::StorePage() {
    return PICQUIZ_STORE_PAGE_URL;
}

std::string AppLinks::StoreLink() {
    return TextFormat::Format(StoreLinkFormat, {std::string(Constants::AndroidAppId)});
}
