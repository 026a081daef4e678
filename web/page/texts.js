// The page's own texts, apart from the game's.
export const texts = {
    ended: 'Peli päättyi.',
    failed: 'Peli pysähtyi virheeseen.',
    updated: 'Uusi versio on ladattu: se tulee käyttöön uudessa pelissä.',
};
