// The hall of fame in the page's storage, shared by the browser's tabs. Each game that ends
// stores the game's own text of a hall holding its one entry under a key of its own with the
// time and the page, so that games ending in several tabs at once never write over each other;
// the game reads them all and ranks them. A text the game cannot read is set aside under its
// key with .bad, as a kept game is. The end screen's link shows the table the game made.
import { setAside, storage } from './storage.js';

const hallPrefix = 'kurvimestari.hall.';

export function createHall({ hallLink, hall, hallTable, hallNotice, hallClose }, texts) {
    const pageId = Math.random().toString(36).slice(2);
    let keys = [];

    // The stored entries in the order they ended, by the time in their keys.
    function count() {
        const store = storage();
        keys = [];
        if (!store)
            return 0;
        for (let i = 0; i < store.length; ++i) {
            const key = store.key(i);
            if (key.startsWith(hallPrefix) && !key.endsWith('.bad'))
                keys.push(key);
        }
        const time = (key) => Number(key.slice(hallPrefix.length).split('.')[0]);
        keys.sort((a, b) => time(a) - time(b) || (a < b ? -1 : a > b ? 1 : 0));
        return keys.length;
    }


    function enter(text) {
        try {
            storage()?.setItem(hallPrefix + Date.now() + '.' + pageId, text);
        } catch {
            // Storage full or refused: the game goes unentered, as a file that cannot be written.
        }
    }

    // `table` is the game's: its caption on the first line, then the headings and the rows,
    // their cells separated by tabs; a caption alone says the hall is empty.
    function show(table, notice) {
        const [caption, ...rows] = table.split('\n');
        hallTable.replaceChildren();
        const captionElement = hallTable.createCaption();
        captionElement.textContent = caption;
        hall.setAttribute('aria-label', caption);
        if (rows.length > 0) {
            const head = hallTable.createTHead().insertRow();
            for (const heading of rows[0].split('\t')) {
                const cell = document.createElement('th');
                cell.scope = 'col';
                cell.textContent = heading;
                head.append(cell);
            }
            const body = hallTable.createTBody();
            for (const row of rows.slice(1)) {
                const line = body.insertRow();
                for (const text of row.split('\t'))
                    line.insertCell().textContent = text;
            }
        }
        hallNotice.textContent = notice;
        hallNotice.hidden = notice === '';
        hallLink.hidden = false;
    }

    hallLink.textContent = texts.hall;
    hallClose.textContent = texts.close;
    hallLink.addEventListener('click', (event) => {
        event.preventDefault();
        hall.showModal();
    });
    hallClose.addEventListener('click', () => hall.close());

    return {
        count,
        text: (index) => storage()?.getItem(keys[index]) ?? '',
        setAside: (index) => setAside(keys[index]),
        enter,
        show,
    };
}
