# Compiles gettext catalogues into a C++ table, so that the game carries its translations inside
# the program and needs no locale or file at run time. A .po file's strings are written with the
# same escapes as C++ string literals, so each one is copied through as it stands.
#   cmake -DOUTPUT=file.cpp -DCATALOGUES="po/en.po;po/sv.po" -P PoToCpp.cmake
# Each catalogue is one language, named by its file (po/en.po is "en"), its own name taken from
# the header's Language-Team and its plural rule from Plural-Forms, which is C and so is copied
# into the program as it stands. The forms of a plural message are kept in one text, apart by
# the byte 0.

# Puts back what was kept out of CMake's way.
function(restore variable)
    set(value "${${variable}}")
    string(REPLACE "@PO_SEMICOLON@" ";" value "${value}")
    string(REPLACE "@PO_OPEN@" "[" value "${value}")
    string(REPLACE "@PO_CLOSE@" "]" value "${value}")
    string(REPLACE "@PO_BACKSLASH@" "\\" value "${value}")
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

function(flush_entry)
    # Entries marked fuzzy are not translations yet. A plural form left empty is looked up as
    # the Finnish text, as an empty translation is.
    if(have_id AND NOT fuzzy AND id STREQUAL "\"\"")
        set(header "${text}" PARENT_SCOPE)
    elseif(have_id AND NOT fuzzy AND NOT text STREQUAL "\"\"")
        if(have_context)
            set(key "${context} \"\\x04\" ${id}")
        else()
            set(key "${id}")
        endif()
        if(have_plural)
            set(text "${text} \"\\0\"sv")
        endif()
        string(APPEND entries "    { ${key},\n      ${text} },\n")
        set(entries "${entries}" PARENT_SCOPE)
    endif()
    foreach(name have_id have_context have_plural fuzzy)
        set(${name} FALSE PARENT_SCOPE)
    endforeach()
    foreach(name id text context)
        set(${name} "" PARENT_SCOPE)
    endforeach()
    set(field "" PARENT_SCOPE)
endfunction()

set(tables "")
set(list "")
foreach(catalogue IN LISTS CATALOGUES)
    get_filename_component(code "${catalogue}" NAME_WE)
    string(MAKE_C_IDENTIFIER "${code}" identifier)
    file(READ "${catalogue}" content)
    # Semicolons and brackets mean something to CMake's lists: keep them out of the way.
    string(REPLACE ";" "@PO_SEMICOLON@" content "${content}")
    string(REPLACE "[" "@PO_OPEN@" content "${content}")
    string(REPLACE "]" "@PO_CLOSE@" content "${content}")
    string(REPLACE "\\" "@PO_BACKSLASH@" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(entries "")
    set(header "")
    set(have_id FALSE)
    set(have_context FALSE)
    set(have_plural FALSE)
    set(fuzzy FALSE)
    set(field "")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        string(STRIP "${line}" line)
        if(line MATCHES "^#, .*fuzzy")
            flush_entry()
            set(fuzzy TRUE)
        elseif(line STREQUAL "" OR line MATCHES "^#")
            if(NOT line MATCHES "^#")
                flush_entry()
            endif()
        elseif(line MATCHES "^msgctxt (\".*\")$")
            if(have_id)
                flush_entry()
            endif()
            set(context "${CMAKE_MATCH_1}")
            set(have_context TRUE)
            set(field context)
        elseif(line MATCHES "^msgid (\".*\")$")
            if(have_id)
                flush_entry()
            endif()
            set(id "${CMAKE_MATCH_1}")
            set(have_id TRUE)
            set(field id)
        elseif(line MATCHES "^msgid_plural (\".*\")$")
            # The plural id is the English of nothing: only the first id is looked up.
            set(have_plural TRUE)
            set(field plural_id)
        elseif(line MATCHES "^msgstr (\".*\")$")
            set(text "${CMAKE_MATCH_1}")
            set(field text)
        elseif(line MATCHES "^msgstr@PO_OPEN@([0-9]+)@PO_CLOSE@ (\".*\")$")
            if(CMAKE_MATCH_1 STREQUAL "0")
                set(text "${CMAKE_MATCH_2}")
            else()
                string(APPEND text " \"\\0\" ${CMAKE_MATCH_2}")
            endif()
            set(field text)
        elseif(line MATCHES "^\".*\"$" AND NOT field STREQUAL "")
            string(APPEND ${field} " ${line}")
        else()
            message(FATAL_ERROR "${catalogue}:${number}: a line this game's catalogues do not use: "
                "${line}")
        endif()
    endforeach()
    flush_entry()
    string(REPLACE "\" \"" "" header "${header}")
    set(name "${code}")
    if(header MATCHES "Language-Team: ([^<@]*[^<@ ])")
        set(name "${CMAKE_MATCH_1}")
    endif()
    # Without a rule of its own, a catalogue has gettext's default: English's.
    set(plural "n != 1")
    if(header MATCHES "Plural-Forms: *nplurals *= *[0-9]+ *@PO_SEMICOLON@ *plural *= *([^@]*)@PO_(SEMICOLON|BACKSLASH)@")
        set(plural "${CMAKE_MATCH_1}")
    endif()
    restore(entries)
    restore(plural)
    restore(name)
    string(APPEND tables "constexpr CatalogueEntry ${identifier}Entries[] = {\n"
        "    { \"\", \"\" },\n${entries}};\n\n"
        "std::size_t ${identifier}PluralForm([[maybe_unused]] unsigned long n)\n{\n"
        "    return static_cast<std::size_t>(${plural});\n}\n\n")
    string(APPEND list "    { \"${code}\", \"${name}\", std::span(${identifier}Entries).subspan(1),\n"
        "        ${identifier}PluralForm },\n")
endforeach()
set(source "${tables}constexpr Catalogue list[] = {\n    { \"\", \"\", {}, nullptr },\n${list}};\n\n")

string(CONCAT source "// Made from the translation catalogues at build time: edit those, not this.\n"
    "#include \"i18n/Catalogue.h\"\n\n"
    "// The plural rules are written as in the catalogues, where && and || mix without brackets.\n"
    "#pragma GCC diagnostic ignored \"-Wparentheses\"\n\n"
    "namespace {\n\nusing namespace std::string_view_literals;\n\n${source}} // namespace\n\n"
    "std::span<const Catalogue> catalogues() { return std::span(list).subspan(1); }\n")
# Written only when it changes, so that a catalogue touched but not changed rebuilds nothing.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL source)
    file(WRITE "${OUTPUT}" "${source}")
endif()
