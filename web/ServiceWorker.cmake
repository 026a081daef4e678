# Writes SITE/service-worker.js from TEMPLATE with the site's FILES, its PICTURES and a version
# that is a hash of the names and contents of them all.
set(listing "")
foreach(file IN LISTS FILES PICTURES)
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND listing "${file} ${hash}\n")
endforeach()
string(SHA256 version "${listing}")
string(SUBSTRING ${version} 0 16 VERSION)
list(JOIN FILES " " FILES)
list(JOIN PICTURES " " PICTURES)
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
