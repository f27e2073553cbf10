<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>PhotoFitDialog</name>
    <message>
        <source>Zarvelo Foto anpassen</source>
        <translation>Zarvelo Fit photo</translation>
    </message>
    <message>
        <source>Foto: den Rahmen mit der Maus ziehen, mit dem Mausrad zoomen</source>
        <translation>Photo: drag the frame with the mouse, zoom with the wheel</translation>
    </message>
    <message>
        <source>So zeigt es das Navi</source>
        <translation>As the unit shows it</translation>
    </message>
    <message>
        <source>Ziehen verschiebt den Bildausschnitt, das Mausrad vergrößert ihn oder zeigt mehr vom Foto.</source>
        <translation>Dragging moves the crop; the mouse wheel enlarges it or shows more of the photo.</translation>
    </message>
    <message>
        <source>So sieht das Bild mit den Farben aus, die in die DNL-Datei passen (vergrößert).</source>
        <translation>The picture in the colours that fit into the DNL file (enlarged).</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>Vergrößert den Bildausschnitt.</source>
        <translation>Enlarges the crop.</translation>
    </message>
    <message>
        <source>100 %</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Wie ähnlich das Ergebnis dem Bildausschnitt ist (SSIM); 100 % wäre gleich.</source>
        <translation>How similar the result is to the crop (SSIM); 100 % would be identical.</translation>
    </message>
    <message>
        <source>Ähnlichkeit:</source>
        <translation>Similarity:</translation>
    </message>
    <message>
        <source>Einsetzen als</source>
        <translation>Use as</translation>
    </message>
    <message>
        <source>Das Foto wird das Startbild (320 x 234 Pixel).</source>
        <translation>The photo becomes the start image (320 x 234 pixels).</translation>
    </message>
    <message>
        <source>Startbild</source>
        <translation>Start image</translation>
    </message>
    <message>
        <source>Das Foto wird das DSP-Logo (79 x 20 Pixel).</source>
        <translation>The photo becomes the DSP logo (79 x 20 pixels).</translation>
    </message>
    <message>
        <source>DSP-Logo</source>
        <translation>DSP logo</translation>
    </message>
    <message>
        <source>Zuschnitt</source>
        <translation>Framing</translation>
    </message>
    <message>
        <source>Schneidet das Foto auf die Form des Bildes zu.</source>
        <translation>Crops the photo to the shape of the picture.</translation>
    </message>
    <message>
        <source>füllen</source>
        <translation>fill</translation>
    </message>
    <message>
        <source>Zeigt das ganze Foto, mit Rand in der Hintergrundfarbe.</source>
        <translation>Shows the whole photo, with a border in the background colour.</translation>
    </message>
    <message>
        <source>einpassen</source>
        <translation>fit</translation>
    </message>
    <message>
        <source>Zieht das ganze Foto auf die Größe des Bildes.</source>
        <translation>Stretches the whole photo to the size of the picture.</translation>
    </message>
    <message>
        <source>strecken</source>
        <translation>stretch</translation>
    </message>
    <message>
        <source>Farben</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>Höchstens so viele Farben bekommt das Bild.</source>
        <translation>The picture gets at most this many colours.</translation>
    </message>
    <message>
        <source>Hintergrund</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Farbe für den Rand beim Einpassen und für durchsichtige Stellen des Fotos.</source>
        <translation>Colour of the border when fitting and of transparent parts of the photo.</translation>
    </message>
    <message>
        <source>Farbe wählen …</source>
        <translation>Choose colour …</translation>
    </message>
    <message>
        <source>Verwirft das Foto.</source>
        <translation>Discards the photo.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Übernimmt das angepasste Bild in den Startbildeditor.</source>
        <translation>Takes the fitted picture into the start image editor.</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Das DSP-Logo teilt die Palette mit dem Startbild. Eingeschaltet behält das Startbild die Farben des Logos, und das Logo bleibt unverändert; ausgeschaltet bekommt das Foto alle Farben, und das Logo wird in seine Farben eingepasst.</source>
        <translation>The DSP logo shares the palette with the start image. When on, the start image keeps the logo's colours and the logo stays as it is; when off, the photo gets every colour and the logo is fitted into its colours.</translation>
    </message>
    <message>
        <source>DSP-Logo erhalten</source>
        <translation>Keep DSP logo</translation>
    </message>
</context>
<context>
    <name>TF10_Farbpalette</name>
    <message>
        <source>Zarvelo Farben wählen</source>
        <translation>Zarvelo Choose colours</translation>
    </message>
    <message>
        <source>Paletteneinträge auswählen</source>
        <translation>Choose palette entries</translation>
    </message>
    <message>
        <source>Klick: Farbe verwenden oder nicht; Strg+Linksklick: die ganze Zeile</source>
        <translation>Click: use the colour or not; Ctrl+left click: the whole row</translation>
    </message>
    <message>
        <source>Umschaltung Tag / Nacht</source>
        <translation>Day / night</translation>
    </message>
    <message>
        <source>Zeigt das Startbild, wie es ohne Beleuchtung wirkt</source>
        <translation>Shows the start image as it looks with the lights off</translation>
    </message>
    <message>
        <source>Tagmodus</source>
        <translation>Day mode</translation>
    </message>
    <message>
        <source>Zeigt das Startbild, wie es mit Beleuchtung wirkt</source>
        <translation>Shows the start image as it looks with the lights on</translation>
    </message>
    <message>
        <source>Nachtmodus</source>
        <translation>Night mode</translation>
    </message>
    <message>
        <source>Palettennummer:</source>
        <translation>Palette number:</translation>
    </message>
    <message>
        <source>Palettennummer dieser Farbe</source>
        <translation>Palette number of this colour</translation>
    </message>
    <message>
        <source>Rotanteil dieser Farbe</source>
        <translation>Red component of this colour</translation>
    </message>
    <message>
        <source>Grünanteil dieser Farbe</source>
        <translation>Green component of this colour</translation>
    </message>
    <message>
        <source>Blauanteil dieser Farbe</source>
        <translation>Blue component of this colour</translation>
    </message>
    <message>
        <source>Anzahl Farben:</source>
        <translation>Colours:</translation>
    </message>
    <message>
        <source>Anzahl der Farben der Startgrafik</source>
        <translation>Number of colours in the start image</translation>
    </message>
    <message>
        <source>Klick: ein Eintrag</source>
        <translation>Click: one entry</translation>
    </message>
    <message>
        <source>Strg + Linksklick: ganze Zeile</source>
        <translation>Ctrl + left click: whole row</translation>
    </message>
    <message>
        <source>Verwirft die Änderungen.</source>
        <translation>Discards the changes.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Übernimmt die Änderungen in das Hauptfenster.</source>
        <translation>Takes the changes into the main window.</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>TF1_Hauptseite</name>
    <message>
        <source>Zarvelo</source>
        <translation>Zarvelo</translation>
    </message>
    <message>
        <source>Öffnet eine DNL-Datei (Strg+O)</source>
        <translation>Opens a DNL file (Ctrl+O)</translation>
    </message>
    <message>
        <source>DNL-DATEI</source>
        <translation>DNL FILE</translation>
    </message>
    <message>
        <source>Speichert die DNL-Datei (Strg+S)</source>
        <translation>Saves the DNL file (Ctrl+S)</translation>
    </message>
    <message>
        <source>Öffnet den Startbildeditor für Startbild und DSP-Logo</source>
        <translation>Opens the start image editor for the start image and DSP logo</translation>
    </message>
    <message>
        <source>STARTBILDER</source>
        <translation>START IMAGES</translation>
    </message>
    <message>
        <source>Öffnet den Texteditor für die Texte im Navi</source>
        <translation>Opens the text editor for the unit&apos;s texts</translation>
    </message>
    <message>
        <source>TEXTE</source>
        <translation>TEXTS</translation>
    </message>
    <message>
        <source>Zeigt die Hilfe (F1)</source>
        <translation>Shows the help (F1)</translation>
    </message>
    <message>
        <source>HILFE</source>
        <translation>HELP</translation>
    </message>
    <message>
        <source>Beendet das Programm (Strg+Q)</source>
        <translation>Quits the program (Ctrl+Q)</translation>
    </message>
    <message>
        <source>ENDE</source>
        <translation>QUIT</translation>
    </message>
    <message>
        <source>Korrigieren?</source>
        <translation>Fix?</translation>
    </message>
    <message>
        <source>Ändert die Farbeinstellung so, daß die Bilder Tag- und Nacht gleich aussieht</source>
        <translation>Changes the colour setting so that the pictures look the same by day and by night</translation>
    </message>
    <message>
        <source>Softwareinformationen</source>
        <translation>Software information</translation>
    </message>
    <message>
        <source>Umschaltung Tag / Nacht  </source>
        <translation>Day / night  </translation>
    </message>
    <message>
        <source>Tagmodus</source>
        <translation>Day mode</translation>
    </message>
    <message>
        <source>Zeigt die Farbpalette, wie sie ohne Beleuchtung aussieht</source>
        <translation>Shows the palette as it looks with the lights off</translation>
    </message>
    <message>
        <source>Nachtmodus</source>
        <translation>Night mode</translation>
    </message>
    <message>
        <source>Zeigt die Farbpalette, wie sie mit Beleuchtung aussieht</source>
        <translation>Shows the palette as it looks with the lights on</translation>
    </message>
    <message>
        <source>Tag/ Nacht Split</source>
        <translation>Day/night split</translation>
    </message>
    <message>
        <source>Zeigt Tag- und Nachtpalette übereinander</source>
        <translation>Shows the day and night palettes one above the other</translation>
    </message>
    <message>
        <source>Anzahl Farben des DSP-Logo</source>
        <translation>Number of colours in the DSP logo</translation>
    </message>
    <message>
        <source>Anzahl Bildpunkte in dieser Farbe</source>
        <translation>Number of pixels in this colour</translation>
    </message>
    <message>
        <source>So sieht das DSP-Logo aus</source>
        <translation>This is how the DSP logo looks</translation>
    </message>
    <message>
        <source>Logo speichern</source>
        <translation>Save logo</translation>
    </message>
    <message>
        <source>Speichert das DSP-Logo als Grafik</source>
        <translation>Saves the DSP logo as a picture</translation>
    </message>
    <message>
        <source>VW-Einblendungen zeigen  </source>
        <translation>Show VW overlays  </translation>
    </message>
    <message>
        <source>DSP vorhanden</source>
        <translation>DSP fitted</translation>
    </message>
    <message>
        <source>Markieren, wenn DSP verbaut ist</source>
        <translation>Select when a DSP is fitted</translation>
    </message>
    <message>
        <source>DSP nicht vorhanden</source>
        <translation>No DSP</translation>
    </message>
    <message>
        <source>Markieren, wenn kein DSP verbaut ist</source>
        <translation>Select when no DSP is fitted</translation>
    </message>
    <message>
        <source>Gitter aktiv</source>
        <translation>Grid lines on</translation>
    </message>
    <message>
        <source>Markieren, wenn die Gitterlinien im Navi angezeigt werden sollen</source>
        <translation>Select to show the grid lines on the unit</translation>
    </message>
    <message>
        <source>Gitter inaktiv</source>
        <translation>Grid lines off</translation>
    </message>
    <message>
        <source>Markieren, wenn die Gitterlinien im Navi nicht angezeigt werden sollen</source>
        <translation>Select to hide the grid lines on the unit</translation>
    </message>
    <message>
        <source>Palettennummer dieser Farbe</source>
        <translation>Palette number of this colour</translation>
    </message>
    <message>
        <source>Rotanteil dieser Farbe</source>
        <translation>Red component of this colour</translation>
    </message>
    <message>
        <source>Grünanteil dieser Farbe</source>
        <translation>Green component of this colour</translation>
    </message>
    <message>
        <source>Blauanteil dieser Farbe</source>
        <translation>Blue component of this colour</translation>
    </message>
    <message>
        <source>Anzahl der Farben der Startgrafik</source>
        <translation>Number of colours in the start image</translation>
    </message>
    <message>
        <source>Linksklick: nur diese Farbe im Bild zeigen; Rechtsklick: Farbe ändern</source>
        <translation>Left click: show only this colour in the picture; right click: change the colour</translation>
    </message>
    <message>
        <source>alle Farben anzeigen</source>
        <translation>show all colours</translation>
    </message>
    <message>
        <source>zeigt wieder alle Farben an</source>
        <translation>shows all colours again</translation>
    </message>
    <message>
        <source>Palette speichern</source>
        <translation>Save palette</translation>
    </message>
    <message>
        <source>Speichert die Palette als Grafik</source>
        <translation>Saves the palette as a picture</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>Speichert das Startbild als Grafik</source>
        <translation>Saves the start image as a picture</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Rückgängig</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Wiederherstellen</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>DNL-Datei &amp;laden</source>
        <translation>&amp;Load DNL file</translation>
    </message>
    <message>
        <source>DNL-Datei &amp;speichern</source>
        <translation>&amp;Save DNL file</translation>
    </message>
    <message>
        <source>&amp;BIN-Datei speichern</source>
        <translation>Save &amp;BIN file</translation>
    </message>
    <message>
        <source>Programm b&amp;eenden</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Startbilder bearbeiten</source>
        <translation>Edit &amp;start images</translation>
    </message>
    <message>
        <source>&amp;Texte bearbeiten</source>
        <translation>Edit &amp;texts</translation>
    </message>
    <message>
        <source>&amp;Expertenmodus</source>
        <translation>&amp;Expert mode</translation>
    </message>
    <message>
        <source>&amp;unterstützte Navi-Versionen</source>
        <translation>&amp;Supported unit versions</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Ändert die Datei</source>
        <translation>Changes the file</translation>
    </message>
    <message>
        <source>Das Gitter wird in die DNL-Datei geschrieben; die Einstellungen links ändern nur die Vorschau.</source>
        <translation>The grid is written into the DNL file; the settings on the left change only the preview.</translation>
    </message>
</context>
<context>
    <name>TF2_Farbeditor</name>
    <message>
        <source>Zarvelo Farbeditor</source>
        <translation>Zarvelo Colour editor</translation>
    </message>
    <message>
        <source>Farbauswahl:</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>Farbe Nr: 0</source>
        <translation>Colour No. 0</translation>
    </message>
    <message>
        <source>background-color: #ff0000;</source>
        <translation>background-color: #ff0000;</translation>
    </message>
    <message>
        <source>background-color: #00ff00;</source>
        <translation>background-color: #00ff00;</translation>
    </message>
    <message>
        <source>background-color: #0000ff;</source>
        <translation>background-color: #0000ff;</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Rotanteil der Farbe (Pfeiltasten: einen Schritt)</source>
        <translation>Red part of the colour (arrow keys: one step)</translation>
    </message>
    <message>
        <source>Grünanteil der Farbe (Pfeiltasten: einen Schritt)</source>
        <translation>Green part of the colour (arrow keys: one step)</translation>
    </message>
    <message>
        <source>Blauanteil der Farbe (Pfeiltasten: einen Schritt)</source>
        <translation>Blue part of the colour (arrow keys: one step)</translation>
    </message>
    <message>
        <source>Verwirft die Änderung der Farbe.</source>
        <translation>Discards the change of the colour.</translation>
    </message>
    <message>
        <source>Übernimmt die Farbe in die Palette.</source>
        <translation>Puts the colour into the palette.</translation>
    </message>
</context>
<context>
    <name>TF3_Startbild</name>
    <message>
        <source>Zarvelo Startbildeditor</source>
        <translation>Zarvelo Start image editor</translation>
    </message>
    <message>
        <source>Öffnet das Dateiauswahlmenü.</source>
        <translation>Opens the file dialog.</translation>
    </message>
    <message>
        <source>BILD-DATEI LADEN</source>
        <translation>LOAD IMAGE FILE</translation>
    </message>
    <message>
        <source>Öffnet ein Foto in jedem gängigen Format und jeder Größe, schneidet es zu und passt es in den Platz der DNL-Datei ein.</source>
        <translation>Opens a photo of any common format and size, crops it and fits it into the space of the DNL file.</translation>
    </message>
    <message>
        <source>FOTO ANPASSEN</source>
        <translation>FIT PHOTO</translation>
    </message>
    <message>
        <source>HILFE</source>
        <translation>HELP</translation>
    </message>
    <message>
        <source>So viele Paletteneinträge stehen für Startbild und DSP-Logo zur Verfügung</source>
        <translation>This many palette entries are available for the start image and DSP logo</translation>
    </message>
    <message>
        <source>verfügbare Farben: </source>
        <translation>available colours: </translation>
    </message>
    <message>
        <source>Zum Verändern der verfügbaren Paletteneinträge</source>
        <translation>Changes the available palette entries</translation>
    </message>
    <message>
        <source>ändern</source>
        <translation>change</translation>
    </message>
    <message>
        <source>So viele Farben hat das gewählte Startbild</source>
        <translation>The chosen start image has this many colours</translation>
    </message>
    <message>
        <source>Originalbild: </source>
        <translation>Original image: </translation>
    </message>
    <message>
        <source>Anzahl Farben:</source>
        <translation>Colours:</translation>
    </message>
    <message>
        <source>So viele Farben passen maximal in die DNL-Datei</source>
        <translation>At most this many colours fit into the DNL file</translation>
    </message>
    <message>
        <source>max. Farben möglich:</source>
        <translation>max. colours:</translation>
    </message>
    <message>
        <source>So sieht das Ausgangsbild aus.</source>
        <translation>This is the source picture.</translation>
    </message>
    <message>
        <source>So sieht das Bild mit der gewählten Farbpalette aus.</source>
        <translation>This is the picture in the chosen palette.</translation>
    </message>
    <message>
        <source>Speichert das Startbild als Grafik</source>
        <translation>Saves the start image as a picture</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Farben</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>Pixels</translation>
    </message>
    <message>
        <source>Verändert die Anzahl der Farben</source>
        <translation>Changes the number of colours</translation>
    </message>
    <message>
        <source>So sieht das DSP-Logo aus</source>
        <translation>This is how the DSP logo looks</translation>
    </message>
    <message>
        <source>Originallogo: </source>
        <translation>Original logo: </translation>
    </message>
    <message>
        <source>Farbanpassung des DSP-Logos an das Startbild</source>
        <translation>Fits the DSP logo&apos;s colours to the start image</translation>
    </message>
    <message>
        <source>So sieht das DSP-Logo mit der gewählten Farbanzahl aus</source>
        <translation>The DSP logo with the chosen number of colours</translation>
    </message>
    <message>
        <source>Speichert das DSP-Logo als Grafik</source>
        <translation>Saves the DSP logo as a picture</translation>
    </message>
    <message>
        <source>Verändert die Anzahl der Farben des DSP-Logos</source>
        <translation>Changes the number of colours of the DSP logo</translation>
    </message>
    <message>
        <source>So sieht das DSP-Logo mit der angepassten Farbpalette aus</source>
        <translation>The DSP logo with the adjusted palette</translation>
    </message>
    <message>
        <source>Speichert das angepasste DSP-Logo als Grafik</source>
        <translation>Saves the adjusted DSP logo as a picture</translation>
    </message>
    <message>
        <source>resultierende Farbpalette</source>
        <translation>resulting palette</translation>
    </message>
    <message>
        <source>Das ist die resultierende Farbpalette.</source>
        <translation>This is the resulting palette.</translation>
    </message>
    <message>
        <source>Verwirft die Änderungen.</source>
        <translation>Discards the changes.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Übernimmt die Änderungen in das Hauptfenster.</source>
        <translation>Takes the changes into the main window.</translation>
    </message>
    <message>
        <source>Daten übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Zeigt die Hilfe zum Startbildeditor (F1).</source>
        <translation>Shows the help for the start image editor (F1).</translation>
    </message>
</context>
<context>
    <name>TF4_Texte</name>
    <message>
        <source>Zarvelo Texteditor</source>
        <translation>Zarvelo Text editor</translation>
    </message>
    <message>
        <source>Zu suchender Text</source>
        <translation>Text to find</translation>
    </message>
    <message>
        <source>Sucht einen Text in der Liste</source>
        <translation>Finds a text in the list</translation>
    </message>
    <message>
        <source>Text suchen</source>
        <translation>Find text</translation>
    </message>
    <message>
        <source>Speichert die Liste der Texte in eine Datei.</source>
        <translation>Saves the list of texts to a file.</translation>
    </message>
    <message>
        <source>Texte speichern</source>
        <translation>Save texts</translation>
    </message>
    <message>
        <source>Lädt eine Textdatei (eine Zeile je Text, wie „Texte speichern“ sie schreibt) in die Liste; übernommen wird erst mit „Texte übernehmen“.</source>
        <translation>Loads a text file (one line per text, as “Save texts” writes it) into the list; “Apply texts” stores them.</translation>
    </message>
    <message>
        <source>Texte laden</source>
        <translation>Load texts</translation>
    </message>
    <message>
        <source>HILFE</source>
        <translation>HELP</translation>
    </message>
    <message>
        <source>Länge aktuell:</source>
        <translation>Current length:</translation>
    </message>
    <message>
        <source>Überlänge max:</source>
        <translation>Overlong max:</translation>
    </message>
    <message>
        <source>Überlange Texte</source>
        <translation>Overlong texts</translation>
    </message>
    <message>
        <source>erlauben</source>
        <translation>allow</translation>
    </message>
    <message>
        <source>sperren</source>
        <translation>block</translation>
    </message>
    <message>
        <source>Neuer Text</source>
        <translation>New text</translation>
    </message>
    <message>
        <source>Übernimmt den aktuellen Text.</source>
        <translation>Stores the current text.</translation>
    </message>
    <message>
        <source>Text eintragen</source>
        <translation>Store text</translation>
    </message>
    <message>
        <source>Verwirft die Änderungen.</source>
        <translation>Discards the changes.</translation>
    </message>
    <message>
        <source>Änderungen verwerfen</source>
        <translation>Discard changes</translation>
    </message>
    <message>
        <source>Übernimmt die geänderten Texte.</source>
        <translation>Applies the changed texts.</translation>
    </message>
    <message>
        <source>Texte übernehmen</source>
        <translation>Apply texts</translation>
    </message>
    <message>
        <source>Zeigt die Hilfe zum Texteditor (F1).</source>
        <translation>Shows the help for the text editor (F1).</translation>
    </message>
    <message>
        <source>Ein Text darf die ganze Überlänge nutzen.</source>
        <translation>A text may use the whole extra length.</translation>
    </message>
    <message>
        <source>Ein Text darf nicht länger werden als seine aktuelle Länge.</source>
        <translation>A text may not grow beyond its current length.</translation>
    </message>
</context>
<context>
    <name>TF5_VersionsINFO</name>
    <message>
        <source>Zarvelo Versionsinfo</source>
        <translation>Zarvelo Version info</translation>
    </message>
    <message>
        <source>Zarvelo</source>
        <translation>Zarvelo</translation>
    </message>
    <message>
        <source>V 1.37</source>
        <translation>V 1.37</translation>
    </message>
    <message>
        <source>Fragen und Anregungen bitte an:</source>
        <translation>Questions and suggestions to:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Schließt das Fenster.</source>
        <translation>Closes the window.</translation>
    </message>
</context>
<context>
    <name>TF6_unterstuetzt</name>
    <message>
        <source>Zarvelo unterstützte Versionen</source>
        <translation>Zarvelo Supported versions</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Die Firmware-Versionen, deren DNL-Dateien Zarvelo bearbeitet.</source>
        <translation>The firmware versions whose DNL files Zarvelo edits.</translation>
    </message>
    <message>
        <source>Schließt das Fenster.</source>
        <translation>Closes the window.</translation>
    </message>
</context>
<context>
    <name>TF7_HauptHilfe</name>
    <message>
        <source>Zarvelo Hilfe</source>
        <translation>Zarvelo Help</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Schließt die Hilfe.</source>
        <translation>Closes the help.</translation>
    </message>
</context>
<context>
    <name>TF8_StartInfo</name>
    <message>
        <source>Zarvelo Info</source>
        <translation>Zarvelo Notice</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Schließt den Hinweis.</source>
        <translation>Closes the notice.</translation>
    </message>
</context>
<context>
    <name>TF9_Speichern</name>
    <message>
        <source>Zarvelo Datei speichern</source>
        <translation>Zarvelo Save file</translation>
    </message>
    <message>
        <source>Speichert die geänderte DNL-Datei</source>
        <translation>Saves the changed DNL file</translation>
    </message>
    <message>
        <source>Bricht die Aktion ab</source>
        <translation>Cancels</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Speichert die Datei</source>
        <translation>Saves the file</translation>
    </message>
    <message>
        <source>Datei speichern</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>Bestimmt, wie das Navi auf den Lichtschalter reagiert</source>
        <translation>Sets how the unit responds to the light switch</translation>
    </message>
    <message>
        <source>Farbdarstellung im Navi  </source>
        <translation>Colour mode of the unit  </translation>
    </message>
    <message>
        <source>Normale Darstellung</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>immer Tagmodus</source>
        <translation>always day mode</translation>
    </message>
    <message>
        <source>Tag / Nacht vertauschen</source>
        <translation>swap day / night</translation>
    </message>
    <message>
        <source>immer Nachtmodus</source>
        <translation>always night mode</translation>
    </message>
    <message>
        <source>Speichert Tag- und Nachtfarben, wie sie sind.</source>
        <translation>Saves day and night colours as they are.</translation>
    </message>
    <message>
        <source>Kopiert die Tagfarben über die Nachtfarben: das Navi zeigt immer die Tagfarben.</source>
        <translation>Copies the day colours over the night colours: the unit always shows the day colours.</translation>
    </message>
    <message>
        <source>Vertauscht Tag- und Nachtfarben in der Datei.</source>
        <translation>Swaps day and night colours in the file.</translation>
    </message>
    <message>
        <source>Kopiert die Nachtfarben über die Tagfarben: das Navi zeigt immer die Nachtfarben.</source>
        <translation>Copies the night colours over the day colours: the unit always shows the night colours.</translation>
    </message>
</context>
<context>
    <name>TextImportReport</name>
    <message>
        <source>Zarvelo Texteditor: Bericht</source>
        <translation>Zarvelo Text editor: report</translation>
    </message>
    <message>
        <source>Doppelklick wählt den Text im Texteditor.</source>
        <translation>A double click selects the text in the text editor.</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Schließt den Bericht.</source>
        <translation>Closes the report.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Zarvelo bearbeitet Navi-Flash-Dateien (DNL): Startbild, DSP-Logo, Farbpaletten und Texte.</source>
        <translation>Zarvelo edits navigation flash files (DNL): start image, DSP logo, palettes and texts.</translation>
    </message>
    <message>
        <source>datei</source>
        <translation>file</translation>
    </message>
    <message>
        <source>DNL-Datei, die nach dem Startfenster geladen wird.</source>
        <translation>DNL file to load after the start notice.</translation>
    </message>
    <message>
        <source>[DATEI.DNL]</source>
        <translation>[FILE.DNL]</translation>
    </message>
    <message>
        <source>zarvelo öffnet höchstens eine DNL-Datei.</source>
        <translation>zarvelo opens at most one DNL file.</translation>
    </message>
</context>
<context>
    <name>zarvelo::PhotoFitDialog</name>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Foto wird gelesen …</source>
        <translation>Reading the photo …</translation>
    </message>
    <message>
        <source>Hintergrundfarbe</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1, erster Blick …</source>
        <translation>%1, first look …</translation>
    </message>
    <message>
        <source>von %1 verfügbaren</source>
        <translation>of %1 available</translation>
    </message>
    <message>
        <source>Ähnlichkeit: –</source>
        <translation>Similarity: –</translation>
    </message>
    <message>
        <source>abgebrochen</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>Ähnlichkeit: …</source>
        <translation>Similarity: …</translation>
    </message>
    <message>
        <source>wird angepasst …</source>
        <translation>fitting …</translation>
    </message>
    <message>
        <source>wird angepasst, dann übernommen …</source>
        <translation>fitting, then applying …</translation>
    </message>
    <message>
        <source>Ähnlichkeit: %1 %</source>
        <translation>Similarity: %1 %</translation>
    </message>
    <message>
        <source>1 Farbe</source>
        <translation>1 colour</translation>
    </message>
    <message>
        <source>%1 Farben</source>
        <translation>%1 colours</translation>
    </message>
    <message>
        <source>%1, DSP-Logo behält seine %2</source>
        <translation>%1, the DSP logo keeps its %2</translation>
    </message>
    <message>
        <source>Das DSP-Logo teilt die Palette mit dem Startbild. Seine %1 Farben bleiben unter den gewählten Farben, damit es unverändert bleibt; das Foto darf sie mitbenutzen.</source>
        <translation>The DSP logo shares the palette with the start image. Its %1 colours stay among the chosen colours so that it stays as it is; the photo may use them too.</translation>
    </message>
</context>
<context>
    <name>zarvelo::QtPlatform</name>
    <message>
        <source>Navi-Flash-Dateien (*.DNL)|*.DNL</source>
        <translation>Navigation flash files (*.DNL)|*.DNL</translation>
    </message>
    <message>
        <source>BIN-Dateien (*.BIN)|*.BIN</source>
        <translation>BIN files (*.BIN)|*.BIN</translation>
    </message>
    <message>
        <source>Grafik-Dateien (*.BMP)|*.BMP</source>
        <translation>Picture files (*.BMP)|*.BMP</translation>
    </message>
    <message>
        <source>Text-Dateien (*.TXT)|*.TXT</source>
        <translation>Text files (*.TXT)|*.TXT</translation>
    </message>
    <message>
        <source>Text-Dateien (*.TXT *.TSV)|*.TXT;*.TSV</source>
        <translation>Text files (*.TXT *.TSV)|*.TXT;*.TSV</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>zarvelo::TF1_Hauptseite</name>
    <message>
        <source>DNL-DATEI
laden</source>
        <translation>LOAD
DNL FILE</translation>
    </message>
    <message>
        <source>DNL-DATEI
speichern</source>
        <translation>SAVE
DNL FILE</translation>
    </message>
    <message>
        <source>STARTBILDER
bearbeiten</source>
        <translation>EDIT
START IMAGES</translation>
    </message>
    <message>
        <source>TEXTE
bearbeiten</source>
        <translation>EDIT
TEXTS</translation>
    </message>
    <message>
        <source>DNL-Datei speichern &amp;unter …</source>
        <translation>Save DNL file &amp;as …</translation>
    </message>
    <message>
        <source>&amp;Zuletzt geöffnet</source>
        <translation>&amp;Recent files</translation>
    </message>
    <message>
        <source>&amp;Farbe ändern …</source>
        <translation>&amp;Change colour …</translation>
    </message>
    <message>
        <source>Ändert die zuletzt angeklickte Farbe der Palette</source>
        <translation>Changes the palette colour clicked last</translation>
    </message>
    <message>
        <source>&amp;Sprache</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>Die Änderungen an %1 wurden nicht gespeichert.</source>
        <translation>The changes to %1 have not been saved.</translation>
    </message>
    <message>
        <source>&amp;Rückgängig: %1</source>
        <translation>&amp;Undo: %1</translation>
    </message>
    <message>
        <source>&amp;Rückgängig</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Wiederherstellen: %1</source>
        <translation>&amp;Redo: %1</translation>
    </message>
    <message>
        <source>&amp;Wiederherstellen</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Gespeichert: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>Geladen: %1</source>
        <translation>Loaded: %1</translation>
    </message>
    <message>
        <source>Datei wurde geändert</source>
        <translation>File changed</translation>
    </message>
    <message>
        <source>Tag- und Nacht-Farbpaletten
sind absolut identisch!</source>
        <translation>Day and night palettes
are exactly the same!</translation>
    </message>
    <message>
        <source>Startbilddarstellung variiert
zwischen Tag- und Nachtmodus!</source>
        <translation>The start image differs
between day and night mode!</translation>
    </message>
</context>
<context>
    <name>zarvelo::TF2_Farbeditor</name>
    <message>
        <source>Farbe Nr: %1</source>
        <translation>Colour No. %1</translation>
    </message>
</context>
<context>
    <name>zarvelo::TF3_Startbild</name>
    <message>
        <source>BILD-DATEI
<byte value="xd"/>LADEN</source>
        <translation>LOAD IMAGE
<byte value="xd"/>FILE</translation>
    </message>
    <message>
        <source>FOTO
ANPASSEN</source>
        <translation>FIT
PHOTO</translation>
    </message>
    <message>
        <source>Der angepasste Bildausschnitt wurde noch nicht übernommen. Soll er verworfen werden?</source>
        <translation>The fitted part of the photo has not been applied yet. Discard it?</translation>
    </message>
    <message>
        <source>Das geänderte Startbild wurde noch nicht übernommen. Sollen die Änderungen verworfen werden?</source>
        <translation>The changed start image has not been applied yet. Discard the changes?</translation>
    </message>
</context>
<context>
    <name>zarvelo::TF4_Texte</name>
    <message>
        <source>Text Nr: %1</source>
        <translation>Text No. %1</translation>
    </message>
    <message>
        <source>Die geänderten Texte wurden noch nicht übernommen. Sollen die Änderungen verworfen werden?</source>
        <translation>The changed texts have not been applied yet. Discard the changes?</translation>
    </message>
    <message>
        <source>Aus der Textdatei geändert</source>
        <translation>Changed from the text file</translation>
    </message>
    <message>
        <source>Aus der Textdatei nicht übernommen, siehe Bericht</source>
        <translation>Not taken from the text file, see the report</translation>
    </message>
    <message numerus="yes">
        <source>%n Texte geladen</source>
        <translation>
            <numerusform>%n text loaded</numerusform>
            <numerusform>%n texts loaded</numerusform>
        </translation>
    </message>
    <message>
        <source>Die ganze Datei als Windows-1252 lesen?</source>
        <translation>Read the whole file as Windows-1252?</translation>
    </message>
    <message>
        <source>Als Windows-1252 lesen</source>
        <translation>Read as Windows-1252</translation>
    </message>
</context>
<context>
    <name>zarvelo::TF7_HauptHilfe</name>
    <message>
        <source>Die Hilfeseite %1 wurde nicht gefunden.</source>
        <translation>The help page %1 was not found.</translation>
    </message>
</context>
<context>
    <name>zarvelo::TextImportReport</name>
    <message>
        <source>Von Hand eingetragen.</source>
        <translation>Entered by hand.</translation>
    </message>
    <message>
        <source>Aus „%1“: %2</source>
        <translation>From “%1”: %2</translation>
    </message>
    <message>
        <source>Geänderte Texte sind gelb markiert.</source>
        <translation>Changed texts are marked yellow.</translation>
    </message>
    <message>
        <source>Geändert: gelb, abgelehnt: rot. Doppelklick auf eine Zeile wählt den Text.</source>
        <translation>Changed: yellow, refused: red. A double click on a line selects the text.</translation>
    </message>
</context>
<context>
    <name>zarvelo::msg</name>
    <message>
        <source>Die Datei kann nicht geschrieben werden:
</source>
        <translation>The file cannot be written:
</translation>
    </message>
</context>
</TS>
