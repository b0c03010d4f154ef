<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>A propos de Orvalen</source>
        <translation>About Orvalen</translation>
    </message>
    <message>
        <source>Azimuts et distance entre deux QRA</source>
        <translation>Azimuths and distance between two QRA</translation>
    </message>
    <message>
        <source>Ligne de commande : local=AANNAA pour spécifier le QRA local, Dest=AANNAA pour spécifier le QRA du correspondant.</source>
        <translation>Command line: local=AANNAA sets the local QRA, Dest=AANNAA the correspondent&apos;s QRA.</translation>
    </message>
</context>
<context>
    <name>CConfigDlg</name>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>&amp;Image compas :</source>
        <translation>Compass &amp;image:</translation>
    </message>
    <message>
        <source>Commande moteur</source>
        <translation>Rotator control</translation>
    </message>
    <message>
        <source>Port &amp;parallèle :</source>
        <translation>&amp;Parallel port:</translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation>None</translation>
    </message>
    <message>
        <source>&amp;Butée</source>
        <translation>&amp;End stop</translation>
    </message>
    <message>
        <source>Nord</source>
        <translation>North</translation>
    </message>
    <message>
        <source>Sud</source>
        <translation>South</translation>
    </message>
    <message>
        <source>Autre</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Sens &amp;Rotation</source>
        <translation>&amp;Rotation</translation>
    </message>
    <message>
        <source>Montre</source>
        <translation>Clockwise</translation>
    </message>
    <message>
        <source>Inverse</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>Port &amp;série :</source>
        <translation>&amp;Serial port:</translation>
    </message>
    <message>
        <source>Coordonnées</source>
        <translation>Coordinates</translation>
    </message>
    <message>
        <source>Décimales</source>
        <translation>Decimal</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>CStationDlg</name>
    <message>
        <source>L&amp;ocal :</source>
        <translation>L&amp;ocal:</translation>
    </message>
    <message>
        <source>QRA &amp;Locator :</source>
        <translation>QRA &amp;Locator:</translation>
    </message>
    <message>
        <source>L&amp;atitude :</source>
        <translation>L&amp;atitude:</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>&amp;GPS</source>
        <translation>&amp;GPS</translation>
    </message>
    <message>
        <source>Azim &amp;mobile :</source>
        <translation>&amp;Mobile az.:</translation>
    </message>
    <message>
        <source>Lo&amp;ngitude :</source>
        <translation>Lo&amp;ngitude:</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>O</source>
        <translation>W</translation>
    </message>
    <message>
        <source>&amp;Correspondant :</source>
        <translation>&amp;Correspondent:</translation>
    </message>
    <message>
        <source>&amp;QRA Locator :</source>
        <translation>&amp;QRA Locator:</translation>
    </message>
    <message>
        <source>La&amp;titude :</source>
        <translation>La&amp;titude:</translation>
    </message>
    <message>
        <source>&amp;Son azimut :</source>
        <translation>&amp;Back azimuth:</translation>
    </message>
    <message>
        <source>Longit&amp;ude :</source>
        <translation>Longit&amp;ude:</translation>
    </message>
    <message>
        <source>Azimut &amp;réel :</source>
        <translation>T&amp;rue azimuth:</translation>
    </message>
    <message>
        <source>Az&amp;imut relatif :</source>
        <translation>Relat&amp;ive azimuth:</translation>
    </message>
    <message>
        <source>&amp;Distance :</source>
        <translation>&amp;Distance:</translation>
    </message>
    <message>
        <source>À &amp;propos</source>
        <extracomment>Picture button: the text is not shown; it gives the button its mnemonic.</extracomment>
        <translation>About this &amp;program</translation>
    </message>
    <message>
        <source>Con&amp;figuration</source>
        <extracomment>Picture button: the text is not shown; it gives the button its mnemonic.</extracomment>
        <translation>Con&amp;figuration</translation>
    </message>
    <message>
        <source>Compas</source>
        <translation>Compass</translation>
    </message>
</context>
<context>
    <name>DataExchange</name>
    <message>
        <source>Veuillez entrer un nombre entier.</source>
        <translation>Please enter an integer.</translation>
    </message>
    <message>
        <source>Veuillez entrer un nombre entier positif.</source>
        <translation>Please enter a positive integer.</translation>
    </message>
    <message>
        <source>Veuillez entrer un nombre.</source>
        <translation>Please enter a number.</translation>
    </message>
    <message>
        <source>Veuillez entrer un nombre entier compris entre %1 et %2.</source>
        <translation>Please enter an integer between %1 and %2.</translation>
    </message>
    <message>
        <source>Veuillez entrer un nombre compris entre %1 et %2.</source>
        <translation>Please enter a number between %1 and %2.</translation>
    </message>
    <message>
        <source>Veuillez entrer au plus %1 caractères.</source>
        <translation>Please enter no more than %1 characters.</translation>
    </message>
</context>
<context>
    <name>NumberText</name>
    <message>
        <source>,</source>
        <extracomment>The decimal separator of shown and typed numbers: one character, &quot;,&quot; or &quot;.&quot;.</extracomment>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>À propos</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Parcourir</source>
        <translation>Browse</translation>
    </message>
</context>
</TS>
