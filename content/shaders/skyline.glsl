// The far distance. The model is drawn round the eye wherever its object stands, over the sky and behind all else.
// It writes no depth, so its triangles cover each other in the order in which they were made.
#pragma pass blend=alpha depth=test

varying vec3 vColor;

#pragma vertex
void main() {
    gl_Position = (uViewProjection * vec4(aPosition, 1.0)).xyww;
    gl_Position.z *= 0.999999;
    vColor = aColor.rgb;
}

#pragma fragment
void main() { oColor = vec4(vColor, 1.0); }
