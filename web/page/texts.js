// The page's own texts, apart from the game's, in each language the game speaks, and the
// language of this visit: ?lang=fi or ?lang=en in the address, else the one last chosen, else
// Finnish. An unknown value plays in Finnish.
import { recall, remember } from './storage.js';

const languages = {
    fi: {
        loading: 'Ladataan...',
        ended: 'Peli päättyi.',
        failed: 'Peli pysähtyi virheeseen.',
        updated: 'Uusi versio on ladattu: se tulee käyttöön uudessa pelissä.',
        restart: 'Uusi peli',
        hall: 'Kunniagalleria',
        close: 'Sulje',
        screen: 'Pelin ruutu',
        keyboard: 'Pelin näppäimistö',
        log: 'Ruudulle tullut',
        touchKeys: 'Kosketusnäppäimet',
        backspace: 'Askelpalautin',
        typing: 'Näppäimistö',
        languages: 'Kieli',
        contrast: 'Suuri kontrasti',
        unkept: 'Tämä selain ei säilytä pelejä: kesken jäänyttä peliä ei voi jatkaa myöhemmin.',
        yes: 'k',
        no: 'e',
        picture: 'Kuva',
        firstPicture: 'leima.pcx',
        pictures: {
            leima: 'Punainen pyöreä kumileima kellertävällä paperilla, hieman vinossa: '
                + 'KURVIMESTARI, LAATULEIMA ja keskellä KM \'98.',
            rutiini: 'SORAKUOPPA PELIT ESITTÄÄ: sorakasa kuopan pohjalla iltaruskon ja laskevan '
                + 'auringon edessä.',
            kansi: 'Kansikuva: KURVIMESTARI \'98, rallitallin manageripeli. Valkoinen ralliauto, '
                + 'numero 7, nostaa pölyä metsätiellä.',
            credits: 'Pokaali kahden ruutulipun välissä sinisellä pohjalla, ympärillä konfetteja: '
                + 'KURVIMESTARI \'98, KIITOS PELAAMISESTA! NÄHDÄÄN ENSI KAUDELLA.',
        },
    },
    en: {
        loading: 'Loading...',
        ended: 'Game over.',
        failed: 'The game stopped on an error.',
        noCatalogue: "The game's English texts could not be loaded: try a new game, or play in Finnish.",
        updated: 'A new version is ready: your next game will use it.',
        restart: 'New game',
        hall: 'Hall of fame',
        close: 'Close',
        screen: 'Game screen',
        keyboard: 'Game keyboard',
        log: 'New on the screen',
        touchKeys: 'Touch keys',
        backspace: 'Backspace',
        typing: 'Keyboard',
        languages: 'Language',
        contrast: 'High contrast',
        unkept: "This browser won't keep your games: one left unfinished can't be picked up later.",
        yes: 'y',
        no: 'n',
        picture: 'Picture',
        firstPicture: 'leima-en.pcx',
        pictures: {
            leima: 'A round red rubber stamp on yellowish paper, slightly crooked: KURVIMESTARI, '
                + 'TOP QUALITY, and KM \'98 in the middle.',
            rutiini: 'SORAKUOPPA PELIT PRESENTS: a heap of gravel at the bottom of a gravel pit, '
                + 'against a red evening sky and the setting sun.',
            kansi: 'Cover: KURVIMESTARI \'98, THE RALLY TEAM MANAGER. A white rally car, '
                + 'number 7, kicks up dust on a forest road.',
            credits: 'A trophy between two chequered flags on blue, with confetti all round: '
                + 'KURVIMESTARI \'98, THANKS FOR PLAYING! SEE YOU NEXT SEASON.',
        },
    },
};

const remembered = 'kurvimestari.language';

function chosenLanguage() {
    const asked = new URLSearchParams(window.location.search).get('lang');
    if (asked !== null)
        return asked in languages ? asked : 'fi';
    const kept = recall(remembered);
    // No storage, or nothing kept: the game's own language.
    return kept in languages ? kept : 'fi';
}

export const language = chosenLanguage();
export const texts = languages[language];

// Keeps a language chosen in the address or with the switch for the next visit; without
// storage the choice holds for this visit only.
export function rememberLanguage() {
    if (new URLSearchParams(window.location.search).get('lang') === language)
        remember(remembered, language);
}
