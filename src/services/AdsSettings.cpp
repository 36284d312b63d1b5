/*
 * Fills one shared settings object from macros that the build defines, and stops compilation when
 * one of them is missing.
 */
#include "services/AdsSettings.h"

#if !defined(PICQUIZ_ADS_APP_ID) || !defined(PICQUIZ_ADS_BANNER_UNIT_ID) ||       \
    !defined(PICQUIZ_ADS_VIDEO_UNIT_ID) || !defined(PICQUIZ_ADS_TEST_DEVICE_1) || \
    !defined(PICQUIZ_ADS_TEST_DEVICE_2)
#error "The ads settings come from the build (CMake cache variables PICQUIZ_ADS_*)."
#endif

const AdsSettings& AdsSettings::OfBuild() {
    // Built on the first call; later calls return a reference to the same object.
    static const AdsSettings settings{PICQUIZ_ADS_APP_ID,
                                      PICQUIZ_ADS_BANNER_UNIT_ID,
                                      PICQUIZ_ADS_VIDEO_UNIT_ID,
                                      {PICQUIZ_ADS_TEST_DEVICE_1, PICQUIZ_ADS_TEST_DEVICE_2}};
    return settings;
}
