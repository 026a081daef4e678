// What a screen reader is given: the screen as 25 rows of text in place, and a polite log of
// what came on the screen since the game last waited.
import { enterCode } from './keys.js';
import { readingLines } from './reading.js';
import { rows } from './screen.js';

export function createLiveRegion(elements, screen) {
    const { rowsView, said } = elements;
    for (let row = 0; row < rows; ++row)
        rowsView.appendChild(document.createElement('div'));

    function showRows(changed) {
        for (const row of changed)
            rowsView.children[row].textContent = screen.readRows[row];
    }

    function say(lines) {
        if (lines.length === 0)
            return;
        const entry = document.createElement('div');
        for (const line of lines) {
            const paragraph = document.createElement('p');
            paragraph.textContent = line;
            entry.appendChild(paragraph);
        }
        said.appendChild(entry);
        // The log is for hearing; a short history is enough to read back.
        while (said.childElementCount > 30)
            said.firstElementChild.remove();
    }

    // Says politely what came on the screen since the game last waited: the rows that changed,
    // in reading order (reading.js), and at a line prompt the cursor's row last, so that the
    // question is heard with its answer so far. Rows that were only cleared are not read, nor
    // the echo of a letter typed or taken back at a prompt: the reader says the key itself.
    const log = { rows: new Array(rows).fill(''), cursorRow: -1, cursorColumn: -1, keyWasEnter: false };

    // Takes note of each key for the game, as Enter ends a line, which then is read again.
    function keyTaken(code) {
        log.keyWasEnter ||= code === enterCode;
    }

    // An echo changes only the prompt's row, between where the cursor was and where it is now:
    // a letter typed where it stood, or one taken back where it goes.
    function isEcho(changed, cursorRow) {
        if (log.keyWasEnter || changed.length !== 1 || changed[0] !== cursorRow
            || cursorRow !== log.cursorRow || screen.cursor.column === log.cursorColumn)
            return false;
        const before = Array.from(log.rows[cursorRow]);
        const now = Array.from(screen.readRows[cursorRow]);
        const first = Math.min(log.cursorColumn, screen.cursor.column);
        const last = Math.max(log.cursorColumn, screen.cursor.column);
        for (let column = 0; column < Math.max(before.length, now.length); ++column) {
            if ((before[column] ?? ' ') !== (now[column] ?? ' ') && (column < first || column > last))
                return false;
        }
        return true;
    }

    function announce() {
        const readRows = screen.readRows;
        const spoken = (row) => readRows[row].replace(/\s+/g, ' ').trim();
        const cursorRow = screen.cursor.visible ? screen.cursor.row : -1;
        const changed = [];
        for (let row = 0; row < rows; ++row) {
            if (readRows[row] !== log.rows[row] && spoken(row) !== '')
                changed.push(row);
        }
        let lines = [];
        if (!isEcho(changed, cursorRow)) {
            lines = readingLines(readRows, changed.filter((row) => row !== cursorRow));
            const questionNew = changed.includes(cursorRow) || lines.length > 0
                || cursorRow !== log.cursorRow;
            if (cursorRow >= 0 && questionNew && spoken(cursorRow) !== '')
                lines.push(spoken(cursorRow));
        }
        log.rows = readRows.slice();
        log.cursorRow = cursorRow;
        log.cursorColumn = screen.cursor.column;
        log.keyWasEnter = false;
        say(lines);
    }

    return { showRows, say, announce, keyTaken };
}
