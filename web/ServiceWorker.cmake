# Writes SITE/service-worker.js from TEMPLATE with the site's FILES and a version that is a hash
# of their names and contents.
set(listing "")
foreach(file IN LISTS FILES)
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND listing "${file} ${hash}\n")
endforeach()
string(SHA256 version "${listing}")
string(SUBSTRING ${version} 0 16 VERSION)
list(JOIN FILES " " FILES)
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
