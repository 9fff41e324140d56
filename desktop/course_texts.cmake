# Writes the menu entry and the metainfo from their templates, with the
# texts that name the shipped course taken from what its build wrote of it
# (FRAMES, course_frames.json: its title and frames), so that they follow
# the course file and never restate it.
#
# cmake -DFRAMES=JSON -DSCREENSHOT_URL=URL -DSOURCE_DIR=DIR -DOUTPUT_DIR=DIR
#       -DAPP_ID=ID -P course_texts.cmake
file(READ ${FRAMES} frames_json)
string(JSON title GET "${frames_json}" title)
string(JSON frame_count LENGTH "${frames_json}" frames)
if(title STREQUAL "")
  message(FATAL_ERROR "${FRAMES}: the shipped course has no title (its \"Disciplina:\" line)")
endif()

# A desktop entry's string: a backslash is written doubled; in a list
# (Keywords), a semicolon escaped too.
string(REPLACE "\\" "\\\\" COURSE_TITLE_DESKTOP "${title}")
string(REPLACE ";" "\\;" COURSE_KEYWORD_DESKTOP "${COURSE_TITLE_DESKTOP}")
# XML text.
string(REPLACE "&" "&amp;" COURSE_TITLE_XML "${title}")
string(REPLACE "<" "&lt;" COURSE_TITLE_XML "${COURSE_TITLE_XML}")
string(REPLACE ">" "&gt;" COURSE_TITLE_XML "${COURSE_TITLE_XML}")
set(COURSE_FRAMES ${frame_count})
set(QUINDORA_SCREENSHOT_URL "${SCREENSHOT_URL}")

configure_file(${SOURCE_DIR}/${APP_ID}.desktop.in ${OUTPUT_DIR}/${APP_ID}.desktop @ONLY)
configure_file(${SOURCE_DIR}/${APP_ID}.metainfo.xml.in ${OUTPUT_DIR}/${APP_ID}.metainfo.xml @ONLY)
