# Compiles gettext catalogues into a C++ table, so that the game carries its translations inside
# the program and needs no locale or file at run time. A .po file's strings are written with the
# same escapes as C++ string literals, so each one is copied through as it stands.
#   cmake -DOUTPUT=file.cpp -DCATALOGUES="po/en.po;po/sv.po" [-DSITE=folder] -P PoToCpp.cmake
# Each catalogue is one language, named by its file (po/en.po is "en"), its own name taken from
# the header's Language-Team and its plural rule from Plural-Forms, which is C and so is copied
# into the program as it stands. The forms of a plural message are kept in one text, apart by
# the byte 0.
#
# With SITE, the translations go into a file of the site for each language instead (en's is
# SITE/catalogue-en.txt), fetched by the browser's page only for a game in that language, and
# the program keeps each language's name and plural rule with no translations. The file names
# each text by a hash of its key rather than by the key, as the Finnish texts are in the program
# already: it is the line "kurvimestari-catalogue CODE COUNT", a line of COUNT hashes of eight
# hexadecimal digits each, then the COUNT texts in the same order, each ended by the byte 0x1E.
# A plural text's forms are each ended by 0x1D, where the program's are ended by 0, which CMake
# cannot write. src/i18n/CatalogueFile.cpp reads it.

cmake_policy(VERSION 3.25)

# Puts back what was kept out of CMake's way.
function(restore variable)
    set(value "${${variable}}")
    string(REPLACE "@PO_SEMICOLON@" ";" value "${value}")
    string(REPLACE "@PO_OPEN@" "[" value "${value}")
    string(REPLACE "@PO_CLOSE@" "]" value "${value}")
    string(REPLACE "@PO_BACKSLASH@" "\\" value "${value}")
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# The byte between a key's context and its text, as in the program, and the bytes that end a
# plural form and a text in a site's catalogue file.
string(ASCII 4 context_end)
string(ASCII 29 form_end)
string(ASCII 30 entry_end)

# The bytes of a message's quoted pieces ("a" "b\n", with the backslashes kept out of the way)
# for a site's file: the escapes the catalogues use undone and the pieces joined, with the
# plural forms that the msgstr[N] lines put apart by "\0" apart by form_end instead.
function(site_text quoted variable)
    set(value "${quoted}")
    string(REPLACE "@PO_BACKSLASH@@PO_BACKSLASH@" "@PO_ESCAPED_BACKSLASH@" value "${value}")
    string(REPLACE "@PO_BACKSLASH@\"" "@PO_QUOTE@" value "${value}")
    string(REPLACE "\" \"\\0\" \"" "@PO_FORM@" value "${value}")
    string(REPLACE "\" \"" "" value "${value}")
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" value "${value}")
    string(REPLACE "@PO_BACKSLASH@n" "\n" value "${value}")
    string(REPLACE "@PO_BACKSLASH@t" "\t" value "${value}")
    set(shown "${quoted}")
    restore(shown)
    if(value MATCHES "@PO_BACKSLASH@")
        message(FATAL_ERROR "${catalogue}: an escape the site's catalogue does not take: ${shown}")
    endif()
    foreach(byte IN ITEMS "${context_end}" "${form_end}" "${entry_end}")
        string(FIND "${value}" "${byte}" found)
        if(NOT found EQUAL -1)
            message(FATAL_ERROR "${catalogue}: a byte the site's catalogue keeps for itself: ${shown}")
        endif()
    endforeach()
    string(REPLACE "@PO_FORM@" "${form_end}" value "${value}")
    string(REPLACE "@PO_QUOTE@" "\"" value "${value}")
    string(REPLACE "@PO_ESCAPED_BACKSLASH@" "@PO_BACKSLASH@" value "${value}")
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# The key's hash by which a site's catalogue file names its text, in eight hexadecimal digits:
# 32-bit FNV-1a of its bytes, as src/i18n/CatalogueFile.cpp reckons it.
function(key_hash key variable)
    string(HEX "${key}" hex)
    string(LENGTH "${hex}" length)
    set(hash 2166136261)
    set(at 0)
    while(at LESS length)
        string(SUBSTRING "${hex}" ${at} 2 byte)
        math(EXPR hash "((${hash} ^ 0x${byte}) * 16777619) & 0xFFFFFFFF")
        math(EXPR at "${at} + 2")
    endwhile()
    math(EXPR hash "${hash}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${hash}" 2 -1 hash)
    string(LENGTH "${hash}" length)
    while(length LESS 8)
        string(PREPEND hash "0")
        math(EXPR length "${length} + 1")
    endwhile()
    set(${variable} ${hash} PARENT_SCOPE)
endfunction()

# Written only when it changes, so that a catalogue touched but not changed rebuilds nothing.
function(write_if_changed file content)
    set(old "")
    if(EXISTS "${file}")
        file(READ "${file}" old)
    endif()
    if(NOT old STREQUAL content)
        file(WRITE "${file}" "${content}")
    endif()
endfunction()

function(flush_entry)
    # Entries marked fuzzy are not translations yet. A plural form left empty is looked up as
    # the Finnish text, as an empty translation is.
    if(have_id AND NOT fuzzy AND id STREQUAL "\"\"")
        set(header "${text}" PARENT_SCOPE)
    elseif(have_id AND NOT fuzzy AND NOT text STREQUAL "\"\"")
        if(DEFINED SITE)
            site_text("${id}" site_key)
            if(have_context)
                site_text("${context}" site_context)
                set(site_key "${site_context}${context_end}${site_key}")
            endif()
            restore(site_key)
            key_hash("${site_key}" hash)
            if(hash IN_LIST hashes)
                message(FATAL_ERROR "${catalogue}: two keys with the hash ${hash}, the second "
                    "${site_key}: the site's catalogue cannot tell them apart")
            endif()
            site_text("${text}" site_value)
            if(have_plural)
                string(APPEND site_value "${form_end}")
            endif()
            list(APPEND hashes ${hash})
            set(hashes "${hashes}" PARENT_SCOPE)
            string(APPEND entries "${site_value}${entry_end}")
        else()
            if(have_context)
                set(key "${context} \"\\x04\" ${id}")
            else()
                set(key "${id}")
            endif()
            if(have_plural)
                set(text "${text} \"\\0\"sv")
            endif()
            string(APPEND entries "    { ${key},\n      ${text} },\n")
        endif()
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
    set(hashes "")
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
    if(DEFINED SITE)
        list(LENGTH hashes count)
        list(JOIN hashes "" hashes)
        write_if_changed("${SITE}/catalogue-${code}.txt"
            "kurvimestari-catalogue ${code} ${count}\n${hashes}\n${entries}")
        set(entries "")
    endif()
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
write_if_changed("${OUTPUT}" "${source}")
