// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of res/icons are compiled into this library by Qt's resource
// system and registered when the program starts; nothing here needs calling.
namespace quadrix {
extern const char kPicturesLibrary[] = "quadrix_pictures";
} // namespace quadrix
